// The table reader: quoting, line ends, the byte-order mark, and how records are filled.

#include "support/mangle.h"
#include "engine/csv_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

// Tests a CSV reader in its two stages: Parse turns text into a header and rows that remember
// their starting line, then a set of column bindings fills typed records from those rows. Refused
// texts and dropped rows are judged by the messages they log as well as by the result. The last
// test sends damaged copies of a good table through both stages and checks that the parsed rows
// keep their order and width.
struct Row {
  std::int32_t index = -1;
  std::string name;
  std::int32_t tile = -1;
};

// Each call binds a header to a member and returns the set, so calls can be chained. An Int cell
// that is missing or not a number makes Fill drop the whole row.
CsvColumns<Row> RowColumns() {
  CsvColumns<Row> columns;
  columns.Int("index", &Row::index).Text("name", &Row::name).Int("tile", &Row::tile);
  return columns;
}

std::vector<std::string> Column(const CsvTable& table, const std::string& header) {
  std::vector<std::string> values;
  for (const CsvRow& row : table.rows) {
    // Find gives null when the row has no field under that header. The marker keeps such a short
    // row apart from one whose field is present but empty.
    const std::string* text = row.Find(header);
    values.push_back(text != nullptr ? *text : "<none>");
  }
  return values;
}

struct ParseCase {
  const char* label;
  std::string text;
  std::vector<std::string> names;  // the "name" column of every data row
  std::vector<int> lines;          // the line each row starts on
};

TEST(CsvReader, ReadsQuotingAndLineEndsAsWritten) {
  const std::vector<ParseCase> cases = {
      {"LF", "index,name\n1,Chile\n2,Peru\n", {"Chile", "Peru"}, {2, 3}},
      {"CRLF", "index,name\r\n1,Chile\r\n2,Peru\r\n", {"Chile", "Peru"}, {2, 3}},
      {"CR only", "index,name\r1,Chile\r2,Peru", {"Chile", "Peru"}, {2, 3}},
      {"no final line end", "index,name\n1,Chile", {"Chile"}, {2}},
      {"byte-order mark", "\xEF\xBB\xBFindex,name\n1,Chile\n", {"Chile"}, {2}},
      {"comma in quotes", "index,name\n1,\"Korea, Republic of\"\n", {"Korea, Republic of"}, {2}},
      {"doubled quote", "index,name\n1,\"The \"\"Big\"\" One\"\n", {"The \"Big\" One"}, {2}},
      {"line break in quotes",
       "index,name\n1,\"two\r\nlines\"\n2,Peru\n",
       {"two\r\nlines", "Peru"},
       {2, 4}},
      {"empty quoted field", "index,name\n1,\"\"\n", {""}, {2}},
      {"blank lines skipped", "index,name\n\n1,Chile\r\n\r\n2,Peru\n\n", {"Chile", "Peru"}, {3, 5}},
      {"quote inside a bare field kept", "index,name\n1,ab\"c\n", {"ab\"c"}, {2}},
      {"short row", "index,name\n1\n", {"<none>"}, {2}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::optional<CsvTable> table = CsvReader::Parse(c.text, "test.csv");
    // A failed ASSERT leaves the whole test, not just this round of the loop, so the code below
    // never dereferences an empty optional.
    ASSERT_TRUE(table.has_value());
    // The comparison is exact, so a byte-order mark left in front of the first header would fail
    // here.
    EXPECT_EQ(table->header, (std::vector<std::string>{"index", "name"}));
    EXPECT_EQ(Column(*table, "name"), c.names);
    std::vector<int> lines;
    for (const CsvRow& row : table->rows) lines.push_back(row.line);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(CsvReader, RefusesTextsThatAreNotTables) {
  struct Refused {
    const char* label;
    std::string text;
    const char* logged;
  };
  const std::vector<Refused> cases = {
      {"unterminated quote", "index,name\n1,\"Chile\n2,Peru\n", "line 2 never closes"},
      {"empty text", "", "no header line"},
      {"only blank lines", "\r\n\n", "no header line"},
      {"over the size limit", std::string(CsvReader::kMaxInputBytes + 1, 'a'), "more than"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.label);
    // Declared inside the loop, so each case counts only its own messages.
    Log::Capture capture;
    EXPECT_FALSE(CsvReader::Parse(c.text, "bad.csv").has_value());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("bad.csv"));
    EXPECT_TRUE(capture.Contains(c.logged));
  }
}

TEST(CsvReader, ParsesIntegersAsDecimalText) {
  struct IntCase {
    const char* text;
    // Empty when the text is not an integer, so a failed read cannot be mistaken for 0.
    std::optional<std::int32_t> value;
  };
  // Spaces around a number are dropped, but one between digits refuses it, and at most one sign is
  // taken. The range is exact: 2147483647 reads, while 2147483648 gives no value and is neither
  // wrapped nor clamped.
  const std::vector<IntCase> cases = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"+7", 7},
      {" 12 ", 12},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", {}},
      {"", {}},
      {"  ", {}},
      {"1.5", {}},
      {"12a", {}},
      {"0x10", {}},
      {"-", {}},
      {"+-1", {}},
      {"1 2", {}},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CsvReader::ParseInt(c.text), c.value);
  }
}

TEST(CsvReader, FillsRecordsByHeaderNameInAnyColumnOrder) {
  // The columns stand in a different order from the bindings, and nothing binds extra. Neither may
  // shift a value into the wrong member.
  std::optional<CsvTable> table =
      CsvReader::Parse("tile,extra,name,index\n150,x,Chile,1\n400,y,\"Peru\",2\n", "t.csv");
  ASSERT_TRUE(table.has_value());
  std::vector<Row> rows = RowColumns().Fill(*table, "t.csv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].index, 1);
  EXPECT_EQ(rows[0].name, "Chile");
  EXPECT_EQ(rows[0].tile, 150);
  EXPECT_EQ(rows[1].name, "Peru");
  EXPECT_EQ(rows[1].tile, 400);
}

TEST(CsvReader, SkipsARowWhoseNumberDoesNotReadAndNamesItsLine) {
  std::optional<CsvTable> table = CsvReader::Parse(
      "index,name,tile\r\n1,Chile,150\r\n2,Peru,lots\r\n3,\"Multi\nLine\",7\r\n4,Cuba\r\n"
      "5,Fiji,9\r\n",
      "CSV/World/NationInfoData");
  ASSERT_TRUE(table.has_value());
  // Opened after Parse, so the warnings counted below come from Fill alone, one for each dropped
  // row.
  Log::Capture capture;
  std::vector<Row> rows = RowColumns().Fill(*table, "CSV/World/NationInfoData");
  std::vector<std::string> names;
  for (const Row& row : rows) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Chile", "Multi\nLine", "Fiji"}));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(
      capture.Contains("CSV/World/NationInfoData line 3: column 'tile' does not read ('lots')"));
  // The multi-line row starts on line 4, so the short row is on line 6.
  EXPECT_TRUE(capture.Contains("line 6: column 'tile' does not read ('(missing)')"));
}

TEST(CsvReader, ARepeatedKeyKeepsTheFirstRow) {
  std::optional<CsvTable> table =
      CsvReader::Parse("index,name,tile\n1,Chile,150\n2,Chile,999\n3,Peru,400\n", "t.csv");
  ASSERT_TRUE(table.has_value());
  Log::Capture capture;
  std::vector<Row> rows =
      RowColumns().Fill(*table, "t.csv", [](const Row& row) { return row.name; });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].tile, 150);
  EXPECT_EQ(rows[1].name, "Peru");
  EXPECT_TRUE(capture.Contains("t.csv line 3: key 'Chile' is already in the table"));
}

TEST(CsvReader, AMissingColumnIsReportedOnce) {
  std::optional<CsvTable> table = CsvReader::Parse("index,name\n1,Chile\n2,Peru\n", "t.csv");
  ASSERT_TRUE(table.has_value());
  CsvColumns<Row> textOnly;
  // The table has no zone column. For a text column that costs no rows, and the message comes once
  // for the table, not once for each of the two rows.
  textOnly.Int("index", &Row::index).Text("name", &Row::name).Text("zone", &Row::name);
  Log::Capture capture;
  std::vector<Row> rows = textOnly.Fill(*table, "t.csv");
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(capture.CountContaining("has no column 'zone'"), 1);
}

using test_support::Mangle;

TEST(CsvReader, DamagedTablesNeverCrash) {
  const std::string good =
      "index,name,tile\r\n1,\"Korea, Republic of\",150\r\n2,\"a \"\"b\"\"\",400\r\n3,Peru,9\r\n";
  // The fixed seed starts every run from the same random state, so a failure can be repeated.
  std::mt19937 random(7);
  Log::Capture quiet;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = Mangle(good, random);
    std::optional<CsvTable> table = CsvReader::Parse(text, "damaged.csv");
    // Refusal is a valid outcome for damaged text, so the checks below cover only texts that still
    // parse.
    if (!table) continue;
    // Rows start after the header, in order, and never hold a column the header lacks.
    int previousLine = 1;
    for (const CsvRow& row : table->rows) {
      EXPECT_GT(row.line, previousLine);
      previousLine = row.line;
      // An upper bound only, since Parse accepts rows shorter than the header.
      EXPECT_LE(row.fields.size(), table->header.size());
    }
    // The records are discarded: the call is there to run number reading and row dropping on
    // damaged cells.
    RowColumns().Fill(*table, "damaged.csv");
  }
}

}  // namespace
}  // namespace engine
