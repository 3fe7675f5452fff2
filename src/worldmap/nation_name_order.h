#pragma once
// The order a reader of each language expects a list of nation names in.
//
//   English   letter by letter, ignoring case, accents and punctuation (Côte d'Ivoire sorts as
//             "cote divoire", U.S. Virgin Islands as "us virgin islands").
//   Japanese  the gojūon order of the names' readings, as a Japanese dictionary sorts: kanji
//             are read (日本 as にほん, 諸島 as しょとう), hiragana and katakana are one, voiced
//             and small kana sort with their plain kana first (ガーナ beside カーナ, before
//             カナダ), the long mark ー counts as the vowel it lengthens, and ・ is ignored; the
//             marks only break ties.
//   Korean    the order of the Korean dictionary, which Hangul syllables already follow in
//             Unicode (ㄱ ㄲ ㄴ ㄷ ...; ㅏ ㅐ ㅑ ...), ignoring spaces and punctuation.
//
// Any other language sorts like English.

#include <string>
#include <vector>

namespace quillmap {

class NationNameOrder {
 public:
  // A key whose plain comparison (as UTF-32 code points) gives the language's order.
  static std::u32string SortKey(const std::string& name, const std::string& language);
  // Japanese only: the name with every kanji word replaced by its reading in katakana, voiced
  // marks kept (日本 -> ニホン). Kanji the table does not know stay as they are.
  static std::u32string JapaneseReading(const std::string& name);
  // Whether a comes before b in the language's order (ties broken by the names themselves).
  static bool Before(const std::string& a, const std::string& b, const std::string& language);
};

}  // namespace quillmap
