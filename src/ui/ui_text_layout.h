#pragma once
// The text side of labels, free of fonts and drawing so it can be checked on its own:
// UTF-8 decoding, the [RRGGBB]...[-] colour markup, and breaking text into lines for a width
// (between words for alphabets and Hangul, between any two characters for Japanese and
// Chinese, without starting a line on closing punctuation).

#include <functional>
#include <string>
#include <vector>

#include "engine/color.h"

namespace ui {

struct StyledChar {
  char32_t code = 0;
  engine::Color color;  // the markup colour, alpha from the label
};

struct TextLine {
  int begin = 0;  // index of the first character of the line in the styled text
  int end = 0;    // one past the last character drawn (trailing spaces excluded)
  float width = 0;
};

class UITextLayout {
 public:
  // Measures one character's pen advance, the kerning with the one before it included
  // (previous is 0 at the start of a line).
  using Measure = std::function<float(char32_t previous, char32_t code)>;

  // Invalid or truncated sequences become U+FFFD, so bad bytes never swallow good text.
  static std::u32string DecodeUtf8(const std::string& text);
  static std::string EncodeUtf8(const std::u32string& text);

  // [RRGGBB] (or [RRGGBBAA]) switches colour until the matching [-]; anything else in
  // brackets is ordinary text. The markup colour's alpha multiplies baseColor's.
  static std::vector<StyledChar> ParseMarkup(const std::string& text,
                                             const engine::Color& baseColor,
                                             bool supportEncoding = true);
  // The text with the markup removed (what a player reads).
  static std::string StripMarkup(const std::string& text);

  // maxWidth <= 0 never wraps; '\n' always breaks.
  static std::vector<TextLine> WrapLines(const std::vector<StyledChar>& text, float maxWidth,
                                         const Measure& measure);

  static bool IsCjkIdeographic(char32_t code);
  static bool IsSpace(char32_t code) { return code == U' ' || code == U'\t' || code == 0x3000; }
};

}  // namespace ui
