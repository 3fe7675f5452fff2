/*
 * Reads comma-separated text into a table: the first record becomes the header, and each later one
 * a row whose fields are found by column name. LoadResource fetches the text from the running
 * engine and hands it to Parse, which lets RecordScanner split it in one forward pass and then
 * pairs fields with columns. A failure in either is logged with the source's name and gives
 * nullopt, not a partly filled table. ParseInt stands apart: it turns text into a number and fails
 * without logging.
 */
#include "engine/csv_reader.h"

#include <charconv>

#include "engine/engine.h"
#include "engine/resources.h"

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct RawRecord {
  // Line the record starts on, counted from 1. It cannot be worked out from the record's index,
  // because blank lines are dropped and quoted fields may span lines.
  int line = 0;
  std::vector<std::string> fields;
};

// Splits the text into records of fields. Fails only on a quote that never closes.
class RecordScanner {
 public:
  explicit RecordScanner(std::string_view text) : text_(text) {}

  bool Scan(std::vector<RawRecord>& records, std::string& error) {
    StartRecord();
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      // Only a quote at the very start of a field opens quoted text; with a space before it, it is
      // an ordinary character.
      if (c == '"' && field_.empty() && !fieldWasQuoted_) {
        if (!ScanQuoted(error)) return false;
        continue;
      }
      if (c == ',') {
        EndField();
        ++pos_;
      } else if (c == '\r' || c == '\n') {
        SkipLineBreak();
        EndRecord(records);
        StartRecord();
      } else {
        // A quote inside an unquoted field, or text after a closing quote, is kept as it
        // stands: tables written by hand do that, and nothing is gained by refusing them.
        field_ += c;
        ++pos_;
      }
    }
    // The last record may have no line break after it. If the text does end in one, the record
    // just started is blank and EndRecord drops it.
    EndRecord(records);
    return true;
  }

 private:
  bool ScanQuoted(std::string& error) {
    // Kept because line_ moves on through quoted line breaks, while the error must name the line
    // where the quote began.
    const int openedOnLine = line_;
    fieldWasQuoted_ = true;
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '"') {
        // A doubled quote stands for a single one: "a""b" is read as a"b.
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          field_ += '"';
          pos_ += 2;
          continue;
        }
        ++pos_;  // the closing quote
        return true;
      }
      if (c == '\r' || c == '\n') {
        // A line break inside quotes belongs to the field, as it was written.
        std::size_t start = pos_;
        SkipLineBreak();
        field_.append(text_.substr(start, pos_ - start));
        continue;
      }
      field_ += c;
      ++pos_;
    }
    error = "the quote opened on line " + std::to_string(openedOnLine) + " never closes";
    return false;
  }

  void SkipLineBreak() {
    // A carriage return and line feed together count as one break, so line numbers stay right for
    // either style of line ending.
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  void StartRecord() {
    current_ = RawRecord{};
    current_.line = line_;
    field_.clear();
    fieldWasQuoted_ = false;
  }

  void EndField() {
    current_.fields.push_back(std::move(field_));
    // A moved-from string has unspecified contents, so it is cleared before the next field is
    // built in it.
    field_.clear();
    fieldWasQuoted_ = false;
  }

  void EndRecord(std::vector<RawRecord>& records) {
    // A line holding only "" is not blank: the flag shows that a field was written, so it gives a
    // record with one empty field.
    const bool blankLine = current_.fields.empty() && field_.empty() && !fieldWasQuoted_;
    if (blankLine) return;
    // The last field has no comma to end it, so it is closed here. A line such as a,b, therefore
    // has three fields, the last one empty.
    EndField();
    records.push_back(std::move(current_));
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  RawRecord current_;
  std::string field_;
  bool fieldWasQuoted_ = false;
};

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Null means the row has no such column, which also happens when the row is shorter than the
// header; a field that is present but empty gives a pointer to an empty string.
const std::string* CsvRow::Find(std::string_view column) const {
  auto found = fields.find(column);
  return found != fields.end() ? &found->second : nullptr;
}

bool CsvTable::HasColumn(std::string_view column) const {
  for (const std::string& name : header) {
    if (name == column) return true;
  }
  return false;
}

std::optional<CsvTable> CsvReader::Parse(std::string_view text, const std::string& sourceName) {
  if (text.size() > kMaxInputBytes) {
    Log::Error("CsvReader: {} is {} bytes, more than the {} a table may hold; not read", sourceName,
               text.size(), kMaxInputBytes);
    return std::nullopt;
  }
  // Left in place, the mark would become part of the first column's name.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

  std::vector<RawRecord> records;
  std::string error;
  if (!RecordScanner(text).Scan(records, error)) {
    Log::Error("CsvReader: {}: {}; not read", sourceName, error);
    return std::nullopt;
  }
  if (records.empty()) {
    Log::Error("CsvReader: {} has no header line; not read", sourceName);
    return std::nullopt;
  }

  CsvTable table;
  table.header = std::move(records.front().fields);
  for (std::size_t i = 1; i < records.size(); ++i) {
    CsvRow row;
    row.line = records[i].line;
    const std::vector<std::string>& fields = records[i].fields;
    // Fields beyond the header are dropped and missing ones are not filled in. Under the header
    // a,b the row 1,2,3 keeps 1 and 2, and the row 1 has only a.
    for (std::size_t column = 0; column < fields.size() && column < table.header.size(); ++column) {
      // emplace keeps the first of two columns with the same header.
      row.fields.emplace(table.header[column], fields[column]);
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::optional<CsvTable> CsvReader::LoadResource(const std::string& path) {
  Engine* running = Engine::Current();
  if (running == nullptr) {
    Log::Error("CsvReader: no engine is running to load {}", path);
    return std::nullopt;
  }
  std::optional<std::string> text = running->resources().TryLoadText(path);
  if (!text) {
    Log::Error("CsvReader: the table {} is missing", path);
    return std::nullopt;
  }
  return Parse(*text, path);
}

std::optional<std::int32_t> CsvReader::ParseInt(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars takes a '-' but not a '+'; one sign at most either way.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // Without this check +-5 would lose its plus sign and be read as -5.
    if (text.starts_with('-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value, 10);
  // Both tests are needed: 12x yields 12 but stops at the x, while 3000000000 does not fit 32 bits
  // and sets the failure code.
  if (failure != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace engine
