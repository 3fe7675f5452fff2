// The browser build's floating-point charconv must read and write exactly what the desktop's
// standard library does: saved best times and replays move between the two. These tests run
// on desktop and compare the stand-in with libstdc++ case by case.

#include "web/float_charconv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using web_charconv::Format;

// The cast is right only while Format's enumerators carry the same numbers as those of
// std::chars_format; the tables below rely on that too when they pass a format as an int.
std::chars_format Std(Format format) { return static_cast<std::chars_format>(format); }

// The text must end in a zero, since its length is measured from it and not stored.
struct ParseCase {
  const char* text;
  Format format;
};

TEST(WebFloatCharconv, ParsesLikeTheStandardLibrary) {
  const std::vector<ParseCase> cases = {
      {"0", Format::General}, {"-0", Format::General}, {"12.5", Format::General},
      {"12.5", Format::Fixed}, {"1e5", Format::Fixed}, {"1e5", Format::General},
      {"1e5", Format::Scientific}, {"12", Format::Scientific}, {"1.5E-3", Format::General},
      {"1e", Format::General}, {"1e+", Format::General}, {".5", Format::General},
      {"5.", Format::General}, {".", Format::General}, {"", Format::General},
      {"+1", Format::General}, {" 1", Format::General}, {"-", Format::General},
      {"inf", Format::General}, {"-Infinity", Format::General}, {"infinit", Format::General},
      {"NaN", Format::General}, {"nan(123)", Format::General}, {"nan(", Format::General},
      {"1e400", Format::General}, {"-1e400", Format::General}, {"1e-400", Format::General},
      {"83.266666666666666", Format::General}, {"3.141592653589793238", Format::Fixed},
      {"12.5abc", Format::General}, {"0x10", Format::General}, {"1.8p1", Format::Hex},
      {"ff", Format::Hex}, {"12.34.56", Format::Fixed}, {"00012.000", Format::General},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' format " + std::to_string(static_cast<int>(c.format)));
    const char* last = c.text + std::char_traits<char>::length(c.text);
    // Both outputs start from the same odd value, so a parser that writes on an error where the
    // other leaves its output alone shows up as a difference.
    double expected = 42, seen = 42;
    const auto want = std::from_chars(c.text, last, expected, Std(c.format));
    const auto got = web_charconv::FromChars(c.text, last, seen, c.format);
    EXPECT_EQ(got.ec, want.ec);
    // The pointers are compared as offsets, so a parse must also stop at the same character: in
    // "12.5abc" that is offset 4.
    EXPECT_EQ(got.ptr - c.text, want.ptr - c.text);
    // A NaN equals nothing, itself included, so it can't go through the comparison below.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(seen));
    } else {
      EXPECT_EQ(seen, expected);
      // -0.0 == 0.0 holds, so only the sign bit tells whether "-0" kept its sign.
      EXPECT_EQ(std::signbit(seen), std::signbit(expected));
    }

    // The float overload is checked on its own because it rounds to fewer bits and has a smaller
    // range than the double one.
    float expectedFloat = 7, seenFloat = 7;
    const auto wantFloat = std::from_chars(c.text, last, expectedFloat, Std(c.format));
    const auto gotFloat = web_charconv::FromChars(c.text, last, seenFloat, c.format);
    EXPECT_EQ(gotFloat.ec, wantFloat.ec);
    if (!std::isnan(expectedFloat)) {
      EXPECT_EQ(seenFloat, expectedFloat);
    }
  }
}

// Many of these sit where the shortest form changes its notation: 100000 is shorter as "1e+05",
// while 120000 stays "120000" because "1.2e+05" is longer. Others are edges of the type, such as
// the smallest subnormal, 5e-324, and the largest double.
const std::vector<double> kValues = {
    0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1.5, 12.5, 83.26666666666667, 100.0, 1e5, 1e6, 123456789.0,
    120000.0, 1234560.0, 123456.0, 1e-4, 1.5e-5, 0.0001234, -2997924.0,
    1e15, 1e16, 1e21, 1e22, 1.0 / 3.0, 2.0 / 3.0, 1e-5, 1.25e-7, 5e-324, 2.2250738585072014e-308,
    std::numeric_limits<double>::max(), 9007199254740993.0, 0.30000000000000004, 299792458.0,
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
};

// Picks one of three standard overloads: format 0 gives no format at all, a negative precision
// asks for the shortest text in the given format, and the rest use both. A failure becomes the
// word "error", so it can be compared like any other text.
std::string StdText(double value, int format, int precision) {
  char buffer[512];
  std::to_chars_result result;
  if (format == 0) {
    result = std::to_chars(buffer, buffer + sizeof buffer, value);
  } else if (precision < 0) {
    result = std::to_chars(buffer, buffer + sizeof buffer, value, static_cast<std::chars_format>(format));
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, value, static_cast<std::chars_format>(format), precision);
  }
  // to_chars writes no terminating zero, so the string is built from the range that ends at
  // result.ptr.
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : "error";
}

// The counterpart of StdText for the same arguments. One overload covers both shortest forms here:
// it takes the format as a plain int, in which 0 stands for no format given.
std::string WebText(double value, int format, int precision) {
  char buffer[512];
  web_charconv::ToResult result;
  if (precision < 0) {
    result = web_charconv::ToChars(buffer, buffer + sizeof buffer, value, format);
  } else {
    result = web_charconv::ToChars(buffer, buffer + sizeof buffer, value, static_cast<Format>(format), precision);
  }
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : "error";
}

TEST(WebFloatCharconv, WritesLikeTheStandardLibrary) {
  const struct {
    int format;
    int precision;  // -1: the shortest text
  } forms[] = {
      {0, -1}, {static_cast<int>(Format::General), -1}, {static_cast<int>(Format::Fixed), -1},
      {static_cast<int>(Format::Scientific), -1}, {static_cast<int>(Format::Hex), -1},
      {static_cast<int>(Format::General), 15}, {static_cast<int>(Format::General), 3},
      {static_cast<int>(Format::Fixed), 2}, {static_cast<int>(Format::Scientific), 4},
      {static_cast<int>(Format::Hex), 3},
  };
  for (double value : kValues) {
    for (const auto& form : forms) {
      // The shortest fixed text of the largest doubles runs past this test's buffer.
      if (form.format == static_cast<int>(Format::Fixed) && std::abs(value) > 1e300) continue;
      SCOPED_TRACE("value " + StdText(value, 0, -1) + " format " + std::to_string(form.format) +
                   " precision " + std::to_string(form.precision));
      const std::string want = form.format == 0 ? StdText(value, 0, -1) : StdText(value, form.format, form.precision);
      EXPECT_EQ(WebText(value, form.format, form.precision), want);
    }
  }
}

TEST(WebFloatCharconv, ReportsATooSmallBufferAsTheStandardDoes) {
  // Fifteen significant digits of this value make "83.2666666666667", sixteen characters, so four
  // can't hold it.
  char buffer[4];
  const auto got = web_charconv::ToChars(buffer, buffer + sizeof buffer, 83.26666666666667, Format::General, 15);
  EXPECT_EQ(got.ec, std::errc::value_too_large);
  EXPECT_EQ(got.ptr, buffer + sizeof buffer);
}

// What a saved best time goes through: written with the game's own format, read back.
TEST(WebFloatCharconv, ABestTimeReadsBackExactly) {
  for (double seconds : {0.0333333, 12.5, 83.26666666666667, 5999.999, 1.0 / 30.0 * 1234}) {
    char buffer[64];
    const auto written = web_charconv::ToChars(buffer, buffer + sizeof buffer, seconds, Format::General, 15);
    ASSERT_EQ(written.ec, std::errc());
    double back = 0;
    const auto read = web_charconv::FromChars(buffer, written.ptr, back, Format::General);
    ASSERT_EQ(read.ec, std::errc());
    EXPECT_EQ(read.ptr, written.ptr);
    double standard = 0;
    std::from_chars(buffer, written.ptr, standard, std::chars_format::general);
    // The yardstick is the standard's reading of the same text and not seconds: fifteen digits
    // turn 83.26666666666667 into 83.2666666666667, which is another double.
    EXPECT_EQ(back, standard);
  }
}

}  // namespace
