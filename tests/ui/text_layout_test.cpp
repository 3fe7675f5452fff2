/*
 * Checks the text layout functions by value: markup parsing, UTF-8 decoding and line wrapping,
 * without a font or a scene. Wrap sends a string through ParseMarkup and WrapLines with a made-up
 * measure, then Plain turns each line's index range back into UTF-8 for comparison. Because the
 * widths are fixed numbers, the expected breaks can be worked out by hand. The tests run through
 * tables of cases and print the input text when one fails.
 */
#include "ui/ui_text_layout.h"

#include <gtest/gtest.h>

namespace {

using ui::UITextLayout;

// The range is half open, as in TextLine: begin is included and end is not, so begin == end gives
// an empty string.
std::string Plain(const std::vector<ui::StyledChar>& chars, int begin, int end) {
  std::u32string text;
  for (int i = begin; i < end; ++i) text += chars[i].code;
  return UITextLayout::EncodeUtf8(text);
}

std::vector<std::string> Wrap(const std::string& text, float width) {
  auto chars = UITextLayout::ParseMarkup(text, engine::Color{1, 1, 1, 1});
  // Latin characters 10 units wide, CJK 20, like a monospaced font.
  auto measure = [](char32_t, char32_t code) {
    // Hangul syllables get the wide width through their own code range, because width and breaking
    // are separate matters: they measure 20 but still wrap between words.
    return UITextLayout::IsCjkIdeographic(code) || (code >= 0xAC00 && code <= 0xD7AF) ? 20.0f
                                                                                      : 10.0f;
  };
  std::vector<std::string> lines;
  for (const ui::TextLine& line : UITextLayout::WrapLines(chars, width, measure)) {
    lines.push_back(Plain(chars, line.begin, line.end));
  }
  return lines;
}

TEST(TextLayoutTest, ColourMarkup) {
  const engine::Color base{1, 1, 1, 0.5f};
  struct Case {
    const char* text;
    std::string plain;
    // colour of each character: 'w' base, 'y' FFF441, 'r' FF0000
    std::string colours;
  };
  const Case cases[] = {
      {"3 / [FFF441]12[-]", "3 / 12", "wwwwyy"},
      {"[ff0000]a[FFF441]b[-]c[-]d", "abcd", "ryrw"},
      {"[-]x", "x", "w"},                       // a stray close is dropped
      {"[FFF441]open", "open", "yyyy"},         // an unclosed colour runs to the end
      {"[zz0000]x", "[zz0000]x", "wwwwwwwww"},  // not hex: ordinary text
      {"[FFF44]x", "[FFF44]x", "wwwwwwww"},     // too short
      {"a[b]c", "a[b]c", "wwwww"},
      {"[FFF441]日本[-]語", "日本語", "yyw"},
  };
  // Any tint but white and pure red reads as 'y', so the exact channels of FFF441 are checked
  // separately below.
  auto colourCode = [](const engine::Color& c) {
    if (c.r == 1 && c.g == 1 && c.b == 1) return 'w';
    if (c.r == 1 && c.g == 0 && c.b == 0) return 'r';
    return 'y';
  };
  for (const Case& c : cases) {
    auto chars = UITextLayout::ParseMarkup(c.text, base);
    EXPECT_EQ(Plain(chars, 0, static_cast<int>(chars.size())), c.plain) << c.text;
    std::string colours;
    for (auto& ch : chars) {
      colours += colourCode(ch.color);
      EXPECT_FLOAT_EQ(ch.color.a, 0.5f) << c.text;
    }
    EXPECT_EQ(colours, c.colours) << c.text;
  }
  auto tinted = UITextLayout::ParseMarkup("[FFF441]1[-]", base);
  EXPECT_NEAR(tinted[0].color.g, 0xF4 / 255.0f, 1e-6);
  EXPECT_NEAR(tinted[0].color.b, 0x41 / 255.0f, 1e-6);
  EXPECT_EQ(UITextLayout::StripMarkup("{0} / [FFF441]7[-]"), "{0} / 7");
  // With markup off the tags stay as ordinary characters: 8 for [FF0000], 1 for x and 3 for [-]
  // make 12.
  EXPECT_EQ(UITextLayout::ParseMarkup("[FF0000]x[-]", base, false).size(), 12u);
}

TEST(TextLayoutTest, Utf8DecodingSurvivesBadBytes) {
  EXPECT_EQ(UITextLayout::DecodeUtf8("a\xE4\xB8\x96z"), U"a\u4E16z");
  EXPECT_EQ(UITextLayout::DecodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
  EXPECT_EQ(UITextLayout::DecodeUtf8("a\xFFz"), U"a\uFFFDz");
  EXPECT_EQ(UITextLayout::DecodeUtf8("a\xE4\xB8"), U"a\uFFFD");  // truncated at the end
  // Both bytes of the overlong form collapse into a single replacement character, not one for each
  // byte.
  EXPECT_EQ(UITextLayout::DecodeUtf8("\xC0\xAF"), U"\uFFFD");    // overlong
  EXPECT_EQ(UITextLayout::EncodeUtf8(U"세계"), "세계");
}

TEST(TextLayoutTest, WrapsWordsAndCjkCharacters) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the quick brown fox", 100, {"the quick", "brown fox"}},
      {"the quick brown fox", 0, {"the quick brown fox"}},  // no width: no wrap
      {"one\ntwo", 0, {"one", "two"}},
      {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},  // a word longer than the line
      {"ab  cd", 30, {"ab", "cd"}},                    // spaces at the break vanish
      {"世界の国で遊ぶ", 60, {"世界の", "国で遊", "ぶ"}},
      {"国で。遊ぶ", 40, {"国", "で。", "遊ぶ"}},  // 。never starts a line
      {"Quillmap 世界の国", 130, {"Quillmap 世界", "の国"}},
      {"세계 나라 지도", 100, {"세계 나라", "지도"}},  // Hangul breaks between words
      {"", 100, {""}},
  };
  // For example, at width 100 "the quick" measures 90 and fits, while adding " brown" would make
  // 150, so the line breaks at the space before it.
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.text;
}

TEST(TextLayoutTest, LineWidthsExcludeTrailingSpaces) {
  auto chars = UITextLayout::ParseMarkup("ab cd", engine::Color{1, 1, 1, 1});
  // At 10 a character "ab " measures 30 and "ab c" 40, which passes 35. The first line therefore
  // breaks after "ab", and its width of 20 leaves the space out.
  auto lines = UITextLayout::WrapLines(chars, 35, [](char32_t, char32_t) { return 10.0f; });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].width, 20);
  EXPECT_FLOAT_EQ(lines[1].width, 20);
}

}  // namespace
