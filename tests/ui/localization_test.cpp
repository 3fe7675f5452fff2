/*
 * Exercises the CSV parser by itself, then the static string table built on it: lookup, fallbacks,
 * rejected input and change listeners. The table and the current language are shared by the whole
 * process, so each test loads its own data and the fixture empties it afterwards. The last test
 * loads the real asset file to check that its header and languages parse.
 */
#include "ui/localization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends the test early, so no table leaks into the next test.
  void TearDown() override { ui::Localization::Clear(); }
};

TEST_F(LocalizationTest, ParsesQuotedFieldsAsRfc4180) {
  struct Case {
    const char* name;
    std::string csv;
    std::vector<std::vector<std::string>> rows;
  };
  // Rows are compared whole, so an extra empty row after a final newline, or a dropped empty field
  // as in "k,,", would fail.
  const Case cases[] = {
      {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"crlf and no final newline", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"comma inside quotes", "k,\"x, y\"\n", {{"k", "x, y"}}},
      {"doubled quote", "k,\"say \"\"hi\"\"\"\n", {{"k", "say \"hi\""}}},
      {"line break inside quotes", "k,\"one\ntwo\"\nz,w\n", {{"k", "one\ntwo"}, {"z", "w"}}},
      {"empty fields", "k,,\n", {{"k", "", ""}}},
      {"quoted empty", "k,\"\"\n", {{"k", ""}}},
      {"utf8 untouched", "k,世界の国\n", {{"k", "世界の国"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> rows;
    std::string error;
    ASSERT_TRUE(ui::Localization::ParseCsv(c.csv, rows, error)) << c.name;
    EXPECT_EQ(rows, c.rows) << c.name;
  }
  std::vector<std::vector<std::string>> rows;
  std::string error;
  // A quote still open at the end of the input is an error, and the parser must also give a
  // message.
  EXPECT_FALSE(ui::Localization::ParseCsv("k,\"never closed\n", rows, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(LocalizationTest, LooksUpByLanguageAndFallsBackToTheKey) {
  // The text opens with a UTF-8 byte order mark, which has to be skipped or the first header cell
  // would not equal KEY. In the last row "\\n" puts a backslash and an n in the table, and the
  // lookup turns them into a real line break.
  ASSERT_TRUE(
      ui::Localization::LoadCsv("\xEF\xBB\xBFKEY,English,Japanese,Korean\n"
                                "Start,Start,スタート,시작\n"
                                "Quote,\"He said \"\"go\"\", then left\",行け,가\n"
                                "Lines,one\\ntwo,,\n"));
  EXPECT_EQ(ui::Localization::knownLanguages(),
            (std::vector<std::string>{"English", "Japanese", "Korean"}));
  EXPECT_EQ(ui::Localization::language(), "English");
  EXPECT_EQ(ui::Localization::Get("Quote"), "He said \"go\", then left");
  EXPECT_EQ(ui::Localization::Get("Lines"), "one\ntwo");
  EXPECT_EQ(ui::Localization::Get("NoSuchKey"), "NoSuchKey");
  EXPECT_TRUE(ui::Localization::Exists("Start"));
  EXPECT_FALSE(ui::Localization::Exists("NoSuchKey"));

  ui::Localization::SetLanguage("Korean");
  EXPECT_EQ(ui::Localization::Get("Start"), "시작");
  // An untranslated cell shows the first language's text instead of nothing.
  EXPECT_EQ(ui::Localization::Get("Lines"), "one\ntwo");

  // The table has no such column, so the switch is refused and Korean stays current.
  engine::Log::Capture capture;
  ui::Localization::SetLanguage("Klingon");
  EXPECT_EQ(ui::Localization::language(), "Korean");
}

TEST_F(LocalizationTest, RejectsATableWithoutItsHeaderAndKeepsTheOldOne) {
  ASSERT_TRUE(ui::Localization::LoadCsv("KEY,English\nA,a\n"));
  engine::Log::Capture capture;
  // One table has the wrong first header cell, the other an unclosed quote. Key A must still give
  // "a", which shows that a failed load leaves the earlier table in place.
  EXPECT_FALSE(ui::Localization::LoadCsv("Name,English\nA,b\n"));
  EXPECT_FALSE(ui::Localization::LoadCsv("KEY,English\nA,\"open\n"));
  EXPECT_EQ(ui::Localization::Get("A"), "a");
}

TEST_F(LocalizationTest, NotifiesListenersOnASwitchOnly) {
  ASSERT_TRUE(ui::Localization::LoadCsv("KEY,English,Japanese\nA,a,あ\n"));
  int calls = 0;
  // Added after the load, so only language switches can reach the counter. The second switch to
  // Japanese changes nothing and does not notify; the later one to English is a real change, but
  // the listener is gone by then.
  int id = ui::Localization::AddListener([&] { ++calls; });
  ui::Localization::SetLanguage("Japanese");
  ui::Localization::SetLanguage("Japanese");
  EXPECT_EQ(calls, 1);
  ui::Localization::RemoveListener(id);
  ui::Localization::SetLanguage("English");
  EXPECT_EQ(calls, 1);
}

TEST_F(LocalizationTest, TheGamesOwnTableLoads) {
  // Binary mode hands the parser the file's bytes with their line endings untouched.
  std::ifstream file(std::string(QUILLMAP_ASSETS_DIR) + "/Localization.csv", std::ios::binary);
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  ASSERT_TRUE(ui::Localization::LoadCsv(text.str()));
  EXPECT_EQ(ui::Localization::knownLanguages(),
            (std::vector<std::string>{"English", "Japanese", "Korean"}));
  ui::Localization::SetLanguage("Japanese");
  EXPECT_EQ(ui::Localization::Get("Japanese"), "日本語");
}

}  // namespace
