/*
 * Pairs each measured benchmark with the one named as its floor and prints the ratio of their
 * times. Iteration runs are folded into one record per full name, and the rows are rebuilt from
 * those records whenever one arrives, so a finished pair can be printed at once. Finalize builds
 * the rows a last time for the closing table and, if a path was set, appends them to a file.
 * Targets must be declared before the runs are reported; QUILLMAP_TARGET does so during static
 * initialisation.
 */
#include "support/ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace bench {

namespace {

const std::string kFloorSuffix = "Floor";

// A function-local static exists from its first use, so QUILLMAP_TARGET in another source file can
// fill the map during static initialisation, whichever file is initialised first.
std::map<std::string, double>& Targets() {
  static std::map<std::string, double> targets;
  return targets;
}

// Takes a copy because it sorts. There must be at least one value; Record adds a sample before it
// calls this. For 4, 1, 3, 2 the result is (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

std::string FormatRatio(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", ratio);
  return text;
}

std::string HoldsText(const RatioRow& row) {
  if (!row.error.empty()) return "error";
  const auto holds = row.holds();
  if (!holds) return "-";
  return *holds ? "yes" : "no";
}

}  // namespace

// The result is there to initialise the macro's static variable, which is what makes the call run
// before main. Declaring a name twice keeps the later ratio.
bool DeclareTarget(const std::string& name, double maxRatio) {
  Targets()[name] = maxRatio;
  return true;
}

std::optional<double> FindTarget(const std::string& name) {
  const auto found = Targets().find(name);
  if (found == Targets().end()) return std::nullopt;
  return found->second;
}

std::optional<double> RatioRow::ratio() const {
  // A floor of zero counts as unmeasured, so no row shows an infinite ratio.
  if (!valueNs || !floorNs || *floorNs <= 0) return std::nullopt;
  return *valueNs / *floorNs;
}

std::optional<bool> RatioRow::holds() const {
  const auto measured = ratio();
  if (!measured || !target) return std::nullopt;
  // Compares the unrounded ratio: 2.004 against a target of 2 is printed as 2.00x and still
  // misses. Exactly 2 holds.
  return *measured <= *target;
}

bool IsFloorName(const std::string& functionName) {
  return functionName.size() > kFloorSuffix.size() &&
         functionName.compare(functionName.size() - kFloorSuffix.size(), kFloorSuffix.size(),
                              kFloorSuffix) == 0;
}

std::string FloorNameOf(const std::string& functionName, const std::string& fullName) {
  // The full name starts with the function name; the rest (arguments, "/real_time", ...)
  // must match between a figure and its floor.
  const std::string rest =
      fullName.compare(0, functionName.size(), functionName) == 0
          ? fullName.substr(functionName.size())
          : std::string();
  // "BM_UiSprites10k" with the full name "BM_UiSprites10k/10" gives "BM_UiSprites10kFloor/10".
  return functionName + kFloorSuffix + rest;
}

std::vector<RatioRow> BuildRatioTable(const std::vector<MeasuredRun>& runs) {
  std::map<std::string, const MeasuredRun*> byName;
  // Indexed before any row is built, so a floor is found whether it ran before or after its
  // figure. The pointers refer to the caller's vector and are used only during this call.
  for (const MeasuredRun& run : runs) byName[run.fullName] = &run;

  std::vector<RatioRow> rows;
  for (const MeasuredRun& run : runs) {
    if (IsFloorName(run.functionName)) continue;
    RatioRow row;
    row.figure = run.fullName;
    row.functionName = run.functionName;
    row.valueNs = run.timeNs;
    row.error = run.error;
    // Looked up by function name, so one target covers all argument variants of a benchmark.
    row.target = FindTarget(run.functionName);
    const auto floor = byName.find(FloorNameOf(run.functionName, run.fullName));
    if (floor != byName.end()) {
      row.floorNs = floor->second->timeNs;
      // The figure's own error takes precedence over its floor's.
      if (row.error.empty() && !floor->second->error.empty())
        row.error = "floor: " + floor->second->error;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string FormatNs(double ns) {
  char text[32];
  // The unit is picked before rounding: 1500 gives "1.50 us", but 999.96 gives "1000.0 ns".
  if (ns < 1e3) {
    std::snprintf(text, sizeof text, "%.1f ns", ns);
  } else if (ns < 1e6) {
    std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
  } else if (ns < 1e9) {
    std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.3f s", ns / 1e9);
  }
  return text;
}

void PrintRatioTable(std::ostream& out, const std::vector<RatioRow>& rows) {
  std::vector<std::vector<std::string>> cells = {
      {"figure", "value", "floor", "ratio", "target", "holds"}};
  for (const RatioRow& row : rows) {
    const auto ratio = row.ratio();
    cells.push_back({row.figure, row.valueNs ? FormatNs(*row.valueNs) : "-",
                     row.floorNs ? FormatNs(*row.floorNs) : "-", ratio ? FormatRatio(*ratio) : "-",
                     row.target ? "<= " + FormatRatio(*row.target) : "-", HoldsText(row)});
  }
  std::vector<size_t> widths(cells.front().size(), 0);
  for (const auto& line : cells)
    for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());

  // Two spaces between neighbouring columns: six columns add 10 to the sum of the widths.
  size_t lineWidth = 2 * (widths.size() - 1);
  for (size_t w : widths) lineWidth += w;

  out << "\nFigures against their floors\n";
  for (size_t n = 0; n < cells.size(); ++n) {
    for (size_t i = 0; i < cells[n].size(); ++i) {
      const bool left = i == 0;
      out << (left ? std::left : std::right) << std::setw(static_cast<int>(widths[i]))
          << cells[n][i] << (i + 1 < cells[n].size() ? "  " : "\n");
    }
    if (n == 0) out << std::string(lineWidth, '-') << "\n";
  }
  for (const RatioRow& row : rows)
    if (!row.error.empty()) out << row.figure << ": " << row.error << "\n";
  out << std::flush;
}

RatioReporter::RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
  // The base class prints its own lines first, so a ratio line follows the timings it is made
  // from.
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) Record(run);
}

void RatioReporter::Record(const Run& run) {
  // Repetitions arrive as several iteration runs plus aggregates; the median of the iteration
  // runs stands for the figure.
  if (run.run_type != Run::RT_Iteration) return;
  const std::string fullName = run.benchmark_name();
  // A linear search over a vector keeps the figures in first-seen order, which the table relies
  // on.
  auto known = std::find_if(runs_.begin(), runs_.end(),
                            [&](const MeasuredRun& m) { return m.fullName == fullName; });
  if (known == runs_.end()) {
    runs_.push_back({run.run_name.function_name, fullName, std::nullopt, ""});
    // push_back may reallocate and invalidate the iterator, so it is taken anew.
    known = runs_.end() - 1;
  }
  if (run.error_occurred) {
    // A failed run adds no sample, and a time from earlier repetitions stays in place.
    known->error = run.error_message;
  } else {
    // The adjusted time is per iteration in the run's own unit. Dividing by the units in a second
    // gives seconds: 250 us becomes 250 / 1e6 * 1e9 = 250000 ns.
    const double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    samples_[fullName].push_back(ns);
    known->timeNs = Median(samples_[fullName]);
  }
  ReportPairsCompletedBy(fullName);
}

void RatioReporter::ReportPairsCompletedBy(const std::string& fullName) {
  // Whichever of the pair runs second completes it; print its line now so a long run shows
  // figures as it goes.
  for (const RatioRow& row : BuildRatioTable(runs_)) {
    // The run just recorded may be either half of the pair. With repetitions the line can appear
    // again with the updated median.
    const bool touched =
        row.figure == fullName || FloorNameOf(row.functionName, row.figure) == fullName;
    const auto ratio = row.ratio();
    if (!touched || !ratio) continue;
    std::ostream& out = GetOutputStream();
    out << "ratio " << row.figure << ": " << FormatNs(*row.valueNs) << " / floor "
        << FormatNs(*row.floorNs) << " = " << FormatRatio(*ratio);
    // holds() has a value here, because both the ratio and the target are known to be set.
    if (row.target) out << " (target <= " << FormatRatio(*row.target) << ": "
                        << (*row.holds() ? "holds" : "missed") << ")";
    out << "\n";
  }
}

std::string TableLines(const std::string& program, const std::vector<RatioRow>& rows) {
  std::ostringstream out;
  // The default six digits would write 1234567.8 as 1.23457e+06.
  out << std::setprecision(12);
  for (const RatioRow& row : rows) {
    std::string error = row.error;
    // A tab or line break inside the message would split the record for whoever reads the columns.
    std::replace_if(error.begin(), error.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
    out << program << '\t' << row.figure << '\t';
    if (row.valueNs) out << *row.valueNs;
    out << '\t';
    if (row.floorNs) out << *row.floorNs;
    out << '\t';
    if (row.target) out << *row.target;
    out << '\t' << error << '\n';
  }
  return out.str();
}

void RatioReporter::Finalize() {
  table_ = BuildRatioTable(runs_);
  PrintRatioTable(GetOutputStream(), table_);
  if (!tablePath_.empty()) {
    // Append mode lets several programs add to one file in turn. The check after the write also
    // catches a file that could not be opened.
    std::ofstream file(tablePath_, std::ios::app);
    file << TableLines(program_, table_);
    if (!file) GetErrorStream() << "bench: cannot append the table to " << tablePath_ << "\n";
  }
  ConsoleReporter::Finalize();
}

}  // namespace bench
