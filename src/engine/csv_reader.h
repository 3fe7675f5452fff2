#pragma once
// The CSV reader behind the game's data tables: a header line naming the columns, then one
// record per line. RFC 4180 quoting (a quoted field may hold commas, doubled quotes and line
// breaks), lines ending in CR, LF or CRLF, a UTF-8 byte-order mark in front tolerated.
//
// Two steps: Parse turns the text into rows of header name -> text; CsvColumns<T> fills
// records from those rows, column by column, by the field's header name.
//
// Tables are resources we ship, but a broken one must not take the game down: a text that
// cannot be read as a table gives none, and a row that does not fill its record is skipped
// with a log line naming the file and the line it starts on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace engine {

struct CsvRow {
  int line = 0;  // the line of the file the row starts on, counted from 1
  std::map<std::string, std::string, std::less<>> fields;  // header name -> text

  // nullptr when the row has no field under that header (a short row, or no such column).
  const std::string* Find(std::string_view column) const;
};

struct CsvTable {
  std::vector<std::string> header;  // in file order
  std::vector<CsvRow> rows;         // data rows in file order; blank lines are not rows

  bool HasColumn(std::string_view column) const;
};

class CsvReader {
 public:
  // Bigger than any table of the game by far; refusing it keeps a wrong file from eating memory.
  static constexpr std::size_t kMaxInputBytes = 4u * 1024u * 1024u;

  // sourceName only names the text in log lines. None (and an error line) for a text over the
  // size limit, an unterminated quote or a text with no header line.
  static std::optional<CsvTable> Parse(std::string_view text, const std::string& sourceName);

  // Reads a text resource of the running engine ("CSV/World/ZoneData") and parses it.
  static std::optional<CsvTable> LoadResource(const std::string& path);

  // Decimal digits with an optional sign, blanks around them allowed, within int32.
  static std::optional<std::int32_t> ParseInt(std::string_view text);
};

// How the columns of a table land in the fields of a record T (default-constructible).
template <typename T>
class CsvColumns {
 public:
  CsvColumns& Int(std::string column, std::int32_t T::*field) {
    bindings_.push_back({std::move(column), [field](T& record, const std::string* text) {
                           if (text == nullptr) return false;
                           std::optional<std::int32_t> value = CsvReader::ParseInt(*text);
                           if (!value) return false;
                           record.*field = *value;
                           return true;
                         }});
    return *this;
  }

  // A text field of a short row stays empty.
  CsvColumns& Text(std::string column, std::string T::*field) {
    bindings_.push_back({std::move(column), [field](T& record, const std::string* text) {
                           if (text != nullptr) record.*field = *text;
                           return true;
                         }});
    return *this;
  }

  // One record per row that fills; a row whose field does not read is skipped (logged). With
  // keyOf, a row whose key was already seen is skipped too (logged): the first one counts.
  std::vector<T> Fill(const CsvTable& table, const std::string& sourceName,
                      const std::function<std::string(const T&)>& keyOf = {}) const {
    WarnMissingColumns(table, sourceName);
    std::vector<T> records;
    std::set<std::string, std::less<>> keys;
    for (const CsvRow& row : table.rows) {
      T record{};
      const Binding* failed = FillRecord(row, record);
      if (failed != nullptr) {
        Log::Warning("CsvReader: {} line {}: column '{}' does not read ('{}'); row skipped",
                     sourceName, row.line, failed->column, TextOf(row, failed->column));
        continue;
      }
      if (keyOf) {
        std::string key = keyOf(record);
        if (!keys.insert(key).second) {
          Log::Warning("CsvReader: {} line {}: key '{}' is already in the table; row skipped",
                       sourceName, row.line, key);
          continue;
        }
      }
      records.push_back(std::move(record));
    }
    return records;
  }

 private:
  struct Binding {
    std::string column;
    std::function<bool(T&, const std::string*)> apply;
  };

  const Binding* FillRecord(const CsvRow& row, T& record) const {
    for (const Binding& binding : bindings_) {
      if (!binding.apply(record, row.Find(binding.column))) return &binding;
    }
    return nullptr;
  }

  void WarnMissingColumns(const CsvTable& table, const std::string& sourceName) const {
    for (const Binding& binding : bindings_) {
      if (!table.HasColumn(binding.column)) {
        Log::Warning("CsvReader: {} has no column '{}'", sourceName, binding.column);
      }
    }
  }

  static std::string TextOf(const CsvRow& row, std::string_view column) {
    const std::string* text = row.Find(column);
    return text != nullptr ? *text : std::string("(missing)");
  }

  std::vector<Binding> bindings_;
};

}  // namespace engine
