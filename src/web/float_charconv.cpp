/*
 * Turns text into floating-point numbers and back by wrapping the C library's strto* and snprintf.
 * Reading first finds by hand how much of the range the format allows, then copies that part into
 * a terminated string for the C parser, which would otherwise accept more and read past last.
 * Shortest writing prints with growing precision and parses each try until one gives the value
 * back; writing with a precision prints once. Both build the whole text before Copy puts it in the
 * caller's buffer. Apart from errno, the calls share no state.
 */
#include "web/float_charconv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace web_charconv {
namespace {

bool IsDigit(char c, bool hex) {
  if (c >= '0' && c <= '9') return true;
  return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Only the input is folded to lower case, so word must be given in lower case. Text after the word
// is not looked at.
bool MatchesNoCase(const char* first, const char* last, const char* word) {
  const std::size_t length = std::strlen(word);
  if (static_cast<std::size_t>(last - first) < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    char c = first[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// The end of the longest number the format allows at first, or nullptr when there is none.
const char* ScanNumber(const char* first, const char* last, Format format) {
  const bool hex = format == Format::Hex;
  const char* p = first;
  bool digits = false;
  while (p != last && IsDigit(*p, hex)) ++p, digits = true;
  // The point is taken only with a digit on at least one side: "5." and ".5" are numbers, "."
  // alone is not.
  if (p != last && *p == '.') {
    const char* afterPoint = p + 1;
    const char* q = afterPoint;
    while (q != last && IsDigit(*q, hex)) ++q;
    if (digits || q != afterPoint) {
      digits = true;
      p = q;
    }
  }
  if (!digits) return nullptr;
  const bool exponentAllowed = hex || (static_cast<int>(format) & static_cast<int>(Format::Scientific)) != 0;
  // Tested by equality rather than by bit: General contains the Scientific bit too, but there the
  // exponent is optional.
  const bool exponentRequired = !hex && format == Format::Scientific;
  const char marker = hex ? 'p' : 'e';
  if (exponentAllowed && p != last && (*p == marker || *p == marker - ('a' - 'A'))) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    // An exponent counts only once a digit follows it; its digits are decimal even in hex.
    // Otherwise p still stands before the marker, so "1e+" reads as 1 with "e+" left over, or
    // fails where an exponent is required.
    if (q != last && IsDigit(*q, false)) {
      while (q != last && IsDigit(*q, false)) ++q;
      return q;
    }
  }
  return exponentRequired ? nullptr : p;
}

// Each type has its own C function, so a float is rounded once, straight from the text, and not a
// second time from a double.
template <typename T>
T Parse(const char* text, char** end);
template <>
double Parse<double>(const char* text, char** end) { return std::strtod(text, end); }
template <>
float Parse<float>(const char* text, char** end) { return std::strtof(text, end); }
template <>
long double Parse<long double>(const char* text, char** end) { return std::strtold(text, end); }

template <typename T>
FromResult FromCharsImpl(const char* first, const char* last, T& value, Format format) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (MatchesNoCase(p, last, "inf")) {
    // The longer word is tried so that "infinity" is consumed whole; "infinit" stops after its
    // first three letters.
    const char* end = p + (MatchesNoCase(p, last, "infinity") ? 8 : 3);
    value = negative ? -INFINITY : INFINITY;
    return {end, std::errc()};
  }
  if (MatchesNoCase(p, last, "nan")) {
    const char* end = p + 3;
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (IsDigit(*q, true) || *q == '_' || (*q >= 'g' && *q <= 'z') || (*q >= 'G' && *q <= 'Z'))) ++q;
      // Without the closing bracket the end stays just after "nan", and the bracket is left
      // unread.
      if (q != last && *q == ')') end = q + 1;
    }
    value = negative ? -NAN : NAN;
    return {end, std::errc()};
  }
  const char* end = ScanNumber(p, last, format);
  // Returns first and not p, so a lone minus sign is not consumed.
  if (end == nullptr) return {first, std::errc::invalid_argument};

  std::string text = negative ? "-" : "";
  // The scanned hex text has no prefix, but strtod needs one to read hex. The sign must come
  // before it: "-1.8p3" becomes "-0x1.8p3", which is -12.
  if (format == Format::Hex) text += "0x";
  text.append(p, end);
  errno = 0;
  char* parsedEnd = nullptr;
  const T parsed = Parse<T>(text.c_str(), &parsedEnd);
  // ERANGE alone is not enough to refuse, since the C library may also set it for a subnormal
  // result, which is still usable. The end is past the number even on this error.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

ToResult Copy(char* first, char* last, const std::string& text) {
  // When the text does not fit, nothing is written. On success no terminator is added.
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <typename T>
std::string Printf(T value, char conversion, int precision) {
  char format[16];
  if constexpr (sizeof(T) > sizeof(double)) {
    std::snprintf(format, sizeof format, "%%.%dL%c", precision, conversion);
  } else {
    std::snprintf(format, sizeof format, "%%.%d%c", precision, conversion);
  }
  // The first call only measures. The second is given one byte more than the text's size, for the
  // terminator that lands on the string's own.
  const int needed = std::snprintf(nullptr, 0, format, value);
  std::string text(static_cast<std::size_t>(needed), '\0');
  std::snprintf(text.data(), text.size() + 1, format, value);
  return text;
}

std::string StripHexPrefix(std::string text) {
  const std::size_t at = text.find("0x");
  if (at != std::string::npos) text.erase(at, 2);
  return text;
}

// Must see hex text before StripHexPrefix, as the parser needs the "0x". Comparing in T is what
// keeps float texts short.
template <typename T>
bool ReadsBack(const std::string& text, T value) {
  char* end = nullptr;
  return Parse<T>(text.c_str(), &end) == value;
}

template <typename T>
constexpr int MaxDigits() {
  return sizeof(T) == sizeof(float) ? 9 : sizeof(T) == sizeof(double) ? 17 : 21;
}

// The scientific text with the fewest digits that reads back as value.
template <typename T>
std::string ShortestScientific(T value) {
  // Precision counts the digits after the point, so the text has precision + 1 significant digits
  // and the last try has MaxDigits.
  for (int precision = 0; precision < MaxDigits<T>(); ++precision) {
    std::string text = Printf(value, 'e', precision);
    if (ReadsBack(text, value)) return text;
  }
  return Printf(value, 'e', MaxDigits<T>() - 1);
}

// The same digits written out in fixed notation: the shortest fixed text that reads back.
template <typename T>
std::string ShortestFixed(T value) {
  // Tiny values need hundreds of places: the smallest double, 5e-324, first reads back at 324.
  for (int precision = 0; precision < 400; ++precision) {
    std::string text = Printf(value, 'f', precision);
    if (ReadsBack(text, value)) return text;
  }
  return Printf(value, 'f', 400);
}

// printf's %e writes at least two exponent digits, as to_chars does; it also writes a
// mantissa point only with fraction digits, as to_chars does. Nothing to fix up there.
template <typename T>
ToResult ToCharsShortest(char* first, char* last, T value, int format) {
  // NaN equals nothing, itself included, so no text would ever read back; its sign also needs
  // signbit, as comparisons with it are false.
  if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf");
  const auto hex = static_cast<int>(Format::Hex);
  if (format == hex) {
    // The shortest hex text: %a with the fewest hex digits that still reads back.
    for (int precision = 0; precision < 30; ++precision) {
      std::string text = Printf(value, 'a', precision);
      if (ReadsBack(text, value)) return Copy(first, last, StripHexPrefix(text));
    }
    return Copy(first, last, StripHexPrefix(Printf(value, 'a', 30)));
  }
  const bool scientificOnly = format == static_cast<int>(Format::Scientific);
  const bool fixedOnly = format == static_cast<int>(Format::Fixed);
  if (scientificOnly) return Copy(first, last, ShortestScientific(value));
  if (fixedOnly) return Copy(first, last, ShortestFixed(value));
  const std::string scientific = ShortestScientific(value);
  if (format == 0) {
    // The plain form: fixed unless scientific is strictly shorter.
    const std::string fixed = ShortestFixed(value);
    // 10000 ties with 1e+04 at five characters and stays fixed; 100000 is longer than 1e+05 and
    // goes scientific.
    return Copy(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
  }
  // General: fixed when the exponent X of the shortest scientific text lies in [-4, 6), as
  // printf's %g decides with its default precision, scientific otherwise; the digits stay
  // the shortest ones either way.
  const std::size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  if (exponent < -4 || exponent >= 6) return Copy(first, last, scientific);
  int digits = 0;
  for (std::size_t i = 0; i < e; ++i) digits += scientific[i] >= '0' && scientific[i] <= '9';
  // 1234.5 is 1.2345e+03: five digits and exponent 3 leave 5 - 1 - 3 = 1 decimal. 1500 is 1.5e+03,
  // giving -2, which is raised to 0.
  const int decimals = digits - 1 - exponent;
  return Copy(first, last, Printf(value, 'f', decimals > 0 ? decimals : 0));
}

template <typename T>
ToResult ToCharsPrecision(char* first, char* last, T value, Format format, int precision) {
  if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf");
  // A negative precision becomes printf's default of 6; it also must not reach the format string
  // Printf builds.
  if (precision < 0) precision = 6;
  switch (format) {
    case Format::Fixed: return Copy(first, last, Printf(value, 'f', precision));
    case Format::Scientific: return Copy(first, last, Printf(value, 'e', precision));
    case Format::Hex: return Copy(first, last, StripHexPrefix(Printf(value, 'a', precision)));
    case Format::General: break;
  }
  // %g drops trailing zeros, so 1.0 at precision 3 gives "1" where Fixed gives "1.000".
  return Copy(first, last, Printf(value, 'g', precision));
}

}  // namespace

FromResult FromChars(const char* first, const char* last, double& value, Format format) {
  return FromCharsImpl(first, last, value, format);
}
FromResult FromChars(const char* first, const char* last, float& value, Format format) {
  return FromCharsImpl(first, last, value, format);
}
FromResult FromChars(const char* first, const char* last, long double& value, Format format) {
  return FromCharsImpl(first, last, value, format);
}

// The overload decides the digits: 0.1f gives "0.1" as a float, but widened to double it needs
// "0.10000000149011612".
ToResult ToChars(char* first, char* last, double value, int format) { return ToCharsShortest(first, last, value, format); }
ToResult ToChars(char* first, char* last, float value, int format) { return ToCharsShortest(first, last, value, format); }
ToResult ToChars(char* first, char* last, long double value, int format) {
  return ToCharsShortest(first, last, value, format);
}
ToResult ToChars(char* first, char* last, double value, Format format, int precision) {
  return ToCharsPrecision(first, last, value, format, precision);
}
ToResult ToChars(char* first, char* last, float value, Format format, int precision) {
  return ToCharsPrecision(first, last, value, format, precision);
}
ToResult ToChars(char* first, char* last, long double value, Format format, int precision) {
  return ToCharsPrecision(first, last, value, format, precision);
}

}  // namespace web_charconv
