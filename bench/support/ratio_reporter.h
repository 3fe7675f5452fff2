#pragma once
// Every figure we care about is measured next to a floor: a plain loop doing the least the
// hot path must do, in the same run on the same machine. A benchmark `X` is paired with the
// benchmark `XFloor` (same arguments) by name; the reporter prints X, the floor and X / floor,
// and the budget for that ratio when the benchmark declared one with QUILLMAP_TARGET.
//
//   static void BM_Tweens5k(benchmark::State&);       BENCHMARK(BM_Tweens5k);
//   static void BM_Tweens5kFloor(benchmark::State&);  BENCHMARK(BM_Tweens5kFloor);
//   QUILLMAP_TARGET(BM_Tweens5k, 3.0);  // X may take at most 3x its floor
//
// Bench programs define no main(): bench/support/bench_main.cpp is linked into each of them.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// Declares the largest acceptable ratio X / XFloor for the benchmark family `name`.
bool DeclareTarget(const std::string& name, double maxRatio);
std::optional<double> FindTarget(const std::string& name);

#define QUILLMAP_TARGET_CONCAT_INNER(a, b) a##b
#define QUILLMAP_TARGET_CONCAT(a, b) QUILLMAP_TARGET_CONCAT_INNER(a, b)
#define QUILLMAP_TARGET(benchmark_function, max_ratio)                                       \
  [[maybe_unused]] static const bool QUILLMAP_TARGET_CONCAT(quillmap_target_, __LINE__) = \
      ::bench::DeclareTarget(#benchmark_function, (max_ratio))

// One line of the final table.
struct RatioRow {
  std::string figure;                 // the benchmark's full name
  std::string functionName;           // its family, the name targets are declared under
  std::optional<double> valueNs;      // time per iteration, nanoseconds
  std::optional<double> floorNs;      // its floor's time per iteration, when one ran
  std::optional<double> target;       // the declared budget for value / floor
  std::string error;                  // why the figure (or its floor) has no time

  std::optional<double> ratio() const;
  // Only a measured ratio against a declared target can hold or miss.
  std::optional<bool> holds() const;
};

// Pairs runs by name: the floor of "BM_X/8/real_time" is "BM_XFloor/8/real_time".
std::string FloorNameOf(const std::string& functionName, const std::string& fullName);
bool IsFloorName(const std::string& functionName);

// Builds the table from what ran, in the order the figures were first seen; floors are not
// rows of their own.
struct MeasuredRun {
  std::string functionName;
  std::string fullName;
  std::optional<double> timeNs;
  std::string error;
};
std::vector<RatioRow> BuildRatioTable(const std::vector<MeasuredRun>& runs);

void PrintRatioTable(std::ostream& out, const std::vector<RatioRow>& rows);
std::string FormatNs(double ns);

// The console reporter plus the pairing: a line per figure as soon as it and its floor have
// both run, and the whole table at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options);

  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

  const std::vector<RatioRow>& table() const { return table_; }
  // Also appends the final table to this file, one tab-separated line per figure
  // (program, figure, value ns, floor ns, target, error; empty fields for none), for
  // scripts/bench to gather every program's figures into one table.
  void AppendTableTo(std::string path, std::string program) {
    tablePath_ = std::move(path);
    program_ = std::move(program);
  }

 private:
  void Record(const Run& run);
  void ReportPairsCompletedBy(const std::string& fullName);

  std::vector<MeasuredRun> runs_;
  std::map<std::string, std::vector<double>> samples_;  // full name -> repetitions, ns
  std::vector<RatioRow> table_;
  std::string tablePath_;
  std::string program_;
};

// The lines AppendTableTo writes.
std::string TableLines(const std::string& program, const std::vector<RatioRow>& rows);

}  // namespace bench
