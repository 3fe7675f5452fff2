/*
 * Turns a label's UTF-8 bytes into coloured characters, then into lines. ParseMarkup decodes
 * first, so tags are matched on code points, and gives one StyledChar for each character left once
 * the tags are gone. WrapLines takes that vector and returns index ranges into it, not byte
 * offsets into the source string. No state is kept between calls: widths come from the measure
 * callback alone.
 */
#include "ui/ui_text_layout.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace ui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Closing punctuation and small kana never begin a line in Japanese typesetting.
constexpr std::u32string_view kNoLineStart =
    U"、。，．・：；？！ー）」』】〕〉》〟ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ…‥,.!?:;)]}%"
    U"”’";
// Opening brackets stay with what follows them.
constexpr std::u32string_view kNoLineEnd = U"（「『【〔〈《〝([{“‘";

int HexValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

// Needs text[at] and text[at + 1] to exist; the caller ensures it by finding the closing bracket
// first. "80" gives 8 * 16 + 0 = 128, so about 0.502.
std::optional<float> HexByte(const std::u32string& text, size_t at) {
  int high = HexValue(text[at]);
  int low = HexValue(text[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<float>(high * 16 + low) / 255.0f;
}

// Reads "[RRGGBB]" or "[RRGGBBAA]" starting at text[at] == '['; returns its length.
size_t ReadColourTag(const std::u32string& text, size_t at, engine::Color& colour) {
  for (size_t digits : {6u, 8u}) {
    // The bracket's place decides between the two lengths: for "[FF0000]" it is at + 7, and 8 is
    // returned. On a result of 0, colour is left untouched.
    if (at + digits + 1 >= text.size() || text[at + digits + 1] != U']') continue;
    float channels[4] = {0, 0, 0, 1};
    bool ok = true;
    for (size_t c = 0; c < digits / 2 && ok; ++c) {
      auto value = HexByte(text, at + 1 + c * 2);
      ok = value.has_value();
      if (ok) channels[c] = *value;
    }
    if (!ok) continue;
    colour = engine::Color{channels[0], channels[1], channels[2], channels[3]};
    return digits + 2;
  }
  return 0;
}

bool Contains(std::u32string_view set, char32_t code) {
  return set.find(code) != std::u32string_view::npos;
}

// Needs i >= 1. The space tests come first because U+3000 is also in the CJK range, and after a
// space even closing punctuation may start a line.
bool CanBreakBefore(const std::vector<StyledChar>& text, size_t i) {
  char32_t previous = text[i - 1].code;
  char32_t current = text[i].code;
  if (UITextLayout::IsSpace(current)) return false;
  if (UITextLayout::IsSpace(previous)) return true;
  bool cjk = UITextLayout::IsCjkIdeographic(current) || UITextLayout::IsCjkIdeographic(previous);
  return cjk && !Contains(kNoLineStart, current) && !Contains(kNoLineEnd, previous);
}

}  // namespace

std::u32string UITextLayout::DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: E3 81 82 starts as 3, then becomes 0xC1 and 0x3042 as
    // six bits are added per byte.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    size_t consumed = 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k) {
      if (i + consumed >= text.size() ||
          (static_cast<unsigned char>(text[i + consumed]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(text[i + consumed]) & 0x3F);
      ++consumed;
    }
    // Smallest code that needs each length, so overlong forms are refused: C0 80 decodes to 0,
    // below 0x80.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out += kReplacement;
      // After a broken sequence, the byte that failed is not consumed but read again as a lead: E3
      // 41 gives U+FFFD and then 'A'.
      i += ok ? consumed : std::max<size_t>(consumed, 1);
      continue;
    }
    out += code;
    i += consumed;
  }
  return out;
}

std::string UITextLayout::EncodeUtf8(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<StyledChar> UITextLayout::ParseMarkup(const std::string& text,
                                                  const engine::Color& baseColor,
                                                  bool supportEncoding) {
  std::u32string codes = DecodeUtf8(text);
  std::vector<StyledChar> out;
  out.reserve(codes.size());
  std::vector<engine::Color> stack{baseColor};
  for (size_t i = 0; i < codes.size(); ++i) {
    if (supportEncoding && codes[i] == U'[') {
      if (i + 2 < codes.size() && codes[i + 1] == U'-' && codes[i + 2] == U']') {
        // The base colour stays at the bottom, so stack.back() is valid even after a surplus [-],
        // which is still removed from the text.
        if (stack.size() > 1) stack.pop_back();
        i += 2;
        continue;
      }
      engine::Color tag;
      if (size_t length = ReadColourTag(codes, i, tag); length > 0) {
        // Only the label's alpha is applied, not that of an enclosing tag, so nested tags don't
        // fade each other.
        tag.a *= baseColor.a;
        stack.push_back(tag);
        i += length - 1;
        continue;
      }
    }
    out.push_back(StyledChar{codes[i], stack.back()});
  }
  return out;
}

std::string UITextLayout::StripMarkup(const std::string& text) {
  std::u32string plain;
  // Using the same parser keeps this in step with what is drawn; the colour passed is discarded.
  for (const StyledChar& c : ParseMarkup(text, engine::Color{1, 1, 1, 1})) plain += c.code;
  return EncodeUtf8(plain);
}

// Hangul syllables (from U+AC00) are left out on purpose of the rule in CanBreakBefore: between
// two of them no break is offered.
bool UITextLayout::IsCjkIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
         (c >= 0x3000 && c <= 0x303F) ||  // CJK punctuation
         (c >= 0x3040 && c <= 0x30FF) ||  // hiragana, katakana
         (c >= 0x31F0 && c <= 0x31FF) ||  // katakana extensions
         (c >= 0x3400 && c <= 0x4DBF) ||  // extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x2FFFF);
}

std::vector<TextLine> UITextLayout::WrapLines(const std::vector<StyledChar>& text, float maxWidth,
                                              const Measure& measure) {
  std::vector<TextLine> lines;
  auto widthOf = [&](size_t begin, size_t end) {
    float width = 0;
    for (size_t k = begin; k < end; ++k)
      width += measure(k > begin ? text[k - 1].code : 0, text[k].code);
    return width;
  };
  // Trimming comes before measuring, so trailing spaces don't count in the width.
  auto pushLine = [&](size_t begin, size_t end) {
    while (end > begin && IsSpace(text[end - 1].code)) --end;
    lines.push_back(TextLine{static_cast<int>(begin), static_cast<int>(end), widthOf(begin, end)});
  };
  size_t lineStart = 0;
  // Equal to lineStart while the current line has no break opportunity.
  size_t lastBreak = 0;
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i].code;
    if (code == U'\n') {
      pushLine(lineStart, i);
      lineStart = i + 1;
      lastBreak = lineStart;
      width = 0;
      continue;
    }
    if (maxWidth <= 0) continue;
    if (i > lineStart && CanBreakBefore(text, i)) lastBreak = i;
    float advance = measure(i > lineStart ? text[i - 1].code : 0, code);
    // Spaces may overhang the limit, as they are trimmed later. Requiring i > lineStart leaves at
    // least one character on each wrapped line, so the loop advances even if one glyph is wider
    // than maxWidth.
    if (width + advance > maxWidth && !IsSpace(code) && i > lineStart) {
      size_t breakAt = lastBreak > lineStart ? lastBreak : i;
      pushLine(lineStart, breakAt);
      lineStart = breakAt;
      while (lineStart < text.size() && IsSpace(text[lineStart].code)) ++lineStart;
      lastBreak = lineStart;
      width = 0;
      i = lineStart - 1;  // measure the carried-over characters again on the new line
      continue;
    }
    width += advance;
  }
  // Runs even for empty text or after a final '\n', so there is at least one line, possibly empty.
  pushLine(lineStart, text.size());
  return lines;
}

}  // namespace ui
