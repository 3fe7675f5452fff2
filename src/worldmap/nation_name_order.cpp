/*
 * Turns a nation's name into a UTF-32 key whose plain comparison gives the reading order of a
 * language. SortKey picks one of three key builders by the language string, and Before compares
 * two such keys. For Japanese the text first passes through JapaneseReading, which swaps known
 * kanji for katakana, and JapaneseKey then splits the kana into base letters and tie-breaking
 * marks. The Latin and Korean builders work on the decoded text directly. Nothing is kept between
 * calls.
 */
#include "worldmap/nation_name_order.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ui/ui_text_layout.h"

namespace quillmap {
namespace {

// Kanji words of the nations' Japanese names and their readings, longest first so that a
// compound is read whole before its parts (共和国 before 国).
constexpr std::pair<std::u32string_view, std::u32string_view> kKanjiReadings[] = {
    {U"民主共和国", U"ミンシュキョウワコク"},
    {U"首長国連邦", U"シュチョウコクレンポウ"},
    {U"共和国", U"キョウワコク"},
    {U"北朝鮮", U"キタチョウセン"},
    {U"中央", U"チュウオウ"},
    {U"中国", U"チュウゴク"},
    {U"日本", U"ニホン"},
    {U"韓国", U"カンコク"},
    {U"台湾", U"タイワン"},
    {U"香港", U"ホンコン"},
    {U"赤道", U"セキドウ"},
    {U"地域", U"チイキ"},
    {U"諸島", U"ショトウ"},
    {U"連邦", U"レンポウ"},
    {U"西", U"ニシ"},
    {U"南", U"ミナミ"},
    {U"北", U"キタ"},
    {U"東", U"ヒガシ"},
    {U"領", U"リョウ"},
    {U"洋", U"ヨウ"},
    {U"島", U"トウ"},
    {U"国", U"コク"},
};

constexpr char32_t kLongMark = U'ー';
// Has to stay below every character a primary key can hold, so that a name which is the start of
// another sorts first: カナ gives カナ then 1, カナダ gives カナタ then 1, and 1 is less than タ.
constexpr char32_t kSeparator = 1;  // between the primary key and the tie-breaking marks

bool IsKatakana(char32_t c) { return c >= 0x30A1 && c <= 0x30FA; }
bool IsHiragana(char32_t c) { return c >= 0x3041 && c <= 0x3096; }

// A kana as its plain, full-size form and what sets it apart: 0 plain, 1 voiced (ガ),
// 2 half-voiced (パ), 3 small (ッ).
struct Kana {
  char32_t base;
  int mark;
};

// Relies on the Unicode layout of katakana, where a plain kana is followed directly by its voiced
// form. ガ is カ + 1, so it becomes カ with mark 1.
Kana Decompose(char32_t c) {
  constexpr std::pair<char32_t, char32_t> kSmall[] = {
      {U'ァ', U'ア'}, {U'ィ', U'イ'}, {U'ゥ', U'ウ'}, {U'ェ', U'エ'}, {U'ォ', U'オ'}, {U'ッ', U'ツ'},
      {U'ャ', U'ヤ'}, {U'ュ', U'ユ'}, {U'ョ', U'ヨ'}, {U'ヮ', U'ワ'}, {U'ヵ', U'カ'}, {U'ヶ', U'ケ'},
  };
  for (const auto& [small, large] : kSmall) {
    if (c == small) return {large, 3};
  }
  auto paired = [c](char32_t first) {
    const char32_t offset = c - first;
    return Kana{first + offset - offset % 2, static_cast<int>(offset % 2)};
  };
  if (c >= U'カ' && c <= U'ヂ') return paired(U'カ');  // カ ガ キ ギ ... チ ヂ
  // A new run starts at ツ because small ッ sits between ヂ and ツ and would shift the pairs by one.
  if (c >= U'ツ' && c <= U'ド') return paired(U'ツ');  // ツ ヅ テ デ ト ド
  if (c >= U'ハ' && c <= U'ポ') {                     // ハ バ パ ヒ ビ ピ ...
    const char32_t offset = c - U'ハ';
    // The ハ row comes in threes: ポ is ハ + 14, 14 % 3 is 2, so it becomes ハ + 12 = ホ with mark 2.
    return {U'ハ' + offset - offset % 3, static_cast<int>(offset % 3)};
  }
  if (c == U'ヴ') return {U'ウ', 1};
  if (c >= 0x30F7 && c <= 0x30FA) return {c - 0x30F7 + U'ワ', 1};  // ヷ ヸ ヹ ヺ
  return {c, 0};
}

// The vowel a plain kana ends in, which a following ー lengthens; none for ン and non-kana.
char32_t VowelOf(char32_t base) {
  // Expects a base from Decompose. Rows with voiced forms advance two or three code points per
  // vowel, the others one; ソ is カ + 18, 18 / 2 = 9 and 9 % 5 = 4, which is オ.
  static constexpr char32_t kVowels[] = {U'ア', U'イ', U'ウ', U'エ', U'オ'};
  auto stepOf = [base](char32_t first, char32_t step) { return kVowels[((base - first) / step) % 5]; };
  if (base >= U'ア' && base <= U'オ') return stepOf(U'ア', 2);
  if (base >= U'カ' && base <= U'ソ') return stepOf(U'カ', 2);
  switch (base) {
    case U'タ': return U'ア';
    case U'チ': return U'イ';
    case U'ツ': return U'ウ';
    case U'テ': return U'エ';
    case U'ト': return U'オ';
    case U'ヤ': case U'ワ': return U'ア';
    case U'ユ': return U'ウ';
    case U'ヨ': case U'ヲ': return U'オ';
    case U'ヰ': return U'イ';
    case U'ヱ': return U'エ';
    default: break;
  }
  if (base >= U'ナ' && base <= U'ノ') return kVowels[base - U'ナ'];
  if (base >= U'ハ' && base <= U'ホ') return stepOf(U'ハ', 3);
  if (base >= U'マ' && base <= U'モ') return kVowels[base - U'マ'];
  if (base >= U'ラ' && base <= U'ロ') return kVowels[base - U'ラ'];
  return 0;
}

// Letters and digits count; spaces, punctuation and marks between words do not.
bool Counts(char32_t c) {
  // ASCII spaces are refused here too, so a caller that wants word breaks must look for them
  // first.
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
  return c != U'・' && c != U'　' && c != U'’' && c != U'‘' && c != U'—' && c != U'–';
}

// Latin letters with accents as their plain letter, lower case.
char32_t PlainLatin(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  if (c < 0xC0 || c > 0x17F) return c;
  constexpr std::pair<std::u32string_view, char32_t> kFolds[] = {
      {U"ÀÁÂÃÄÅàáâãäåĀāĂăĄą", U'a'}, {U"ÇçĆćĈĉĊċČč", U'c'},       {U"ÈÉÊËèéêëĒēĔĕĖėĘęĚě", U'e'},
      {U"ÌÍÎÏìíîïĨĩĪīĬĭĮįİı", U'i'}, {U"Ññ", U'n'},                {U"ÒÓÔÕÖØòóôõöøŌōŎŏŐő", U'o'},
      {U"ÙÚÛÜùúûüŨũŪūŬŭŮůŰűŲų", U'u'}, {U"ÝýÿŶŷŸ", U'y'},          {U"ŠšŚśŞş", U's'},
      {U"ŽžŹźŻż", U'z'},
  };
  for (const auto& [accented, plain] : kFolds) {
    if (accented.find(c) != std::u32string_view::npos) return plain;
  }
  // A letter outside the table keeps its own code point and therefore sorts after z.
  return c;
}

std::u32string LatinKey(const std::u32string& text) {
  std::u32string key;
  bool space = false;
  for (char32_t c : text) {
    if (c == U' ' || c == U'-') {
      // The space is held back until another letter follows, so leading and trailing breaks vanish
      // and a run of them becomes one: "Guinea-Bissau" gives "guinea bissau".
      space = !key.empty();
      continue;
    }
    if (!Counts(c) || c == U'.' || c == U'\'' || c == U',') continue;
    if (space) key.push_back(U' ');
    space = false;
    key.push_back(PlainLatin(c));
  }
  return key;
}

std::u32string KoreanKey(const std::u32string& text) {
  std::u32string key;
  for (char32_t c : text) {
    if (c == U' ' || !Counts(c) || c == U'.' || c == U',') continue;
    key.push_back(PlainLatin(c));
  }
  return key;
}

std::u32string JapaneseKey(const std::string& name) {
  std::u32string primary;
  std::u32string marks;
  char32_t lastVowel = 0;
  for (char32_t c : NationNameOrder::JapaneseReading(name)) {
    // Hiragana lie exactly 0x60 below their katakana, so both spellings share one key.
    if (IsHiragana(c)) c += 0x60;
    if (c == kLongMark) {
      // A long mark with no vowel before it adds nothing. Otherwise lastVowel is kept, so a second
      // mark repeats the same vowel.
      if (lastVowel == 0) continue;
      primary.push_back(lastVowel);
      // Marks start at 2 to stay above kSeparator. The 6 here exceeds those of written kana, so
      // カアナ (2 2 2) comes before カーナ (2 6 2) although their primaries match.
      marks.push_back(static_cast<char32_t>(2 + 4));
      continue;
    }
    if (c == U' ' || !Counts(c)) continue;
    if (!IsKatakana(c)) {
      primary.push_back(PlainLatin(c));
      marks.push_back(2);
      lastVowel = 0;
      continue;
    }
    const Kana kana = Decompose(c);
    primary.push_back(kana.base);
    marks.push_back(static_cast<char32_t>(2 + kana.mark));
    lastVowel = VowelOf(kana.base);
  }
  primary.push_back(kSeparator);
  return primary + marks;
}

}  // namespace

std::u32string NationNameOrder::JapaneseReading(const std::string& name) {
  const std::u32string text = ui::UITextLayout::DecodeUtf8(name);
  std::u32string read;
  for (std::size_t at = 0; at < text.size();) {
    bool replaced = false;
    for (const auto& [word, reading] : kKanjiReadings) {
      // The first match wins, so a new compound must stand above its parts in the table. Near the
      // end of the text compare sees a shorter piece, which simply does not match.
      if (text.compare(at, word.size(), word) == 0) {
        read += reading;
        at += word.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) read.push_back(text[at++]);
  }
  return read;
}

std::u32string NationNameOrder::SortKey(const std::string& name, const std::string& language) {
  if (language == "Japanese") return JapaneseKey(name);
  const std::u32string text = ui::UITextLayout::DecodeUtf8(name);
  if (language == "Korean") return KoreanKey(text);
  return LatinKey(text);
}

bool NationNameOrder::Before(const std::string& a, const std::string& b, const std::string& language) {
  const std::u32string keyA = SortKey(a, language);
  const std::u32string keyB = SortKey(b, language);
  // Names that differ in ignored characters alone have equal keys; the raw strings then decide.
  // Equal names give false, as std::sort requires of a comparison.
  if (keyA != keyB) return keyA < keyB;
  return a < b;
}

}  // namespace quillmap
