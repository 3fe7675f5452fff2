// The nation list's order in each language: English letter by letter without case, accents or
// punctuation; Japanese by the names' readings in gojūon order (kanji read, voiced kana beside
// the plain ones, the long mark as its vowel); Korean in dictionary order.

#include "worldmap/nation_name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/scene_harness.h"
#include "ui/localization.h"
#include "ui/ui_text_layout.h"

namespace quillmap {
namespace {

std::vector<std::string> Sorted(std::vector<std::string> names, const std::string& language) {
  std::sort(names.begin(), names.end(),
            [&](const std::string& a, const std::string& b) { return NationNameOrder::Before(a, b, language); });
  return names;
}

TEST(NationNameOrder, EachLanguageSortsAsItsReadersExpect) {
  struct Case {
    const char* language;
    std::vector<std::string> expected;  // in order; the test sorts a reversed copy
  };
  const Case cases[] = {
      {"English",
       {"Åland Islands", "Albania", "Costa Rica", "Côte d'Ivoire", "Croatia", "Guinea", "Guinea-Bissau",
        "Saint Barthélemy", "Saint Helena", "Uganda", "U.S. Virgin Islands", "Zimbabwe"}},
      // ガーナ reads カアナ, so it comes before カザフスタン and カナダ; ガボン sorts as カホン.
      // 日本 (にほん) falls between ニジェール and ニュージーランド; 中国 (ちゅうごく) before チュニジア
      // and チリ; ドミニカ共和国 (-きょうわこく) before ドミニカ国 (-こく).
      {"Japanese",
       {"アイスランド", "アイルランド", "ガーナ", "カザフスタン", "カナダ", "ガボン", "カメルーン", "韓国", "北朝鮮",
        "中国", "チュニジア", "チリ", "ドミニカ共和国", "ドミニカ国", "ニジェール", "日本", "ニュージーランド",
        "マン島"}},
      {"Korean", {"가나", "가봉", "나미비아", "대만", "대한민국", "일본", "칠레", "코스타리카"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    std::vector<std::string> shuffled(c.expected.rbegin(), c.expected.rend());
    std::rotate(shuffled.begin(), shuffled.begin() + 3, shuffled.end());
    EXPECT_EQ(Sorted(shuffled, c.language), c.expected);
  }
}

TEST(NationNameOrder, KanjiWordsAreReadAndMarksOnlyBreakTies) {
  EXPECT_EQ(NationNameOrder::JapaneseReading("日本"), U"ニホン");
  EXPECT_EQ(NationNameOrder::JapaneseReading("中央アフリカ共和国"), U"チュウオウアフリカキョウワコク");
  EXPECT_EQ(NationNameOrder::JapaneseReading("イギリス領インド洋地域"), U"イギリスリョウインドヨウチイキ");
  // Voiced and plain kana share a place: only the mark tells them apart, after every letter.
  const std::u32string plain = NationNameOrder::SortKey("カナ", "Japanese");
  const std::u32string voiced = NationNameOrder::SortKey("ガナ", "Japanese");
  EXPECT_NE(plain, voiced);
  EXPECT_TRUE(plain < voiced);
  EXPECT_TRUE(NationNameOrder::SortKey("ガナ", "Japanese") < NationNameOrder::SortKey("カニ", "Japanese"));
  // Hiragana and katakana are one; the middle dot and spaces do not count.
  EXPECT_EQ(NationNameOrder::SortKey("かな", "Japanese"), plain);
  EXPECT_EQ(NationNameOrder::SortKey("タークス・カイコス", "Japanese"), NationNameOrder::SortKey("タークスカイコス", "Japanese"));
}

// Every nation's Japanese name is read to kana alone, so none sorts by the code of a kanji.
TEST(NationNameOrder, TheReadingTableKnowsEveryKanjiOfTheNationNames) {
  engine::testing::SceneHarness h;  // the game's resources, where the table is read from
  ASSERT_TRUE(ui::Localization::Load());
  ui::Localization::SetLanguage("Japanese");
  std::ifstream csv(std::string(QUILLMAP_ASSETS_DIR) + "/CSV/World/NationInfoData.csv");
  std::vector<std::string> keys;
  std::string line;
  std::getline(csv, line);  // the header
  while (std::getline(csv, line)) {
    const std::size_t first = line.find(',');
    if (first != std::string::npos) keys.push_back(line.substr(first + 1, line.find(',', first + 1) - first - 1));
  }
  ASSERT_EQ(keys.size(), 234u);
  for (const std::string& key : keys) {
    const std::string name = ui::Localization::Get(key);
    ASSERT_NE(name, key) << key << " has a Japanese name";
    for (char32_t c : NationNameOrder::JapaneseReading(name)) {
      EXPECT_FALSE(c >= 0x4E00 && c <= 0x9FFF) << key << ": " << name;
    }
  }
  ui::Localization::SetLanguage("English");
  ui::Localization::Clear();
}

}  // namespace
}  // namespace quillmap
