#pragma once
// Floating-point std::from_chars and std::to_chars for standard libraries that have only the
// integer forms (the browser toolchain's libc++). They follow the standard's rules, so a save
// written by the desktop game reads back the same in the browser and the other way round:
// no leading blanks or '+', "inf"/"nan" in any case, a pattern that matches no number leaves
// the value alone, out-of-range values are reported and leave it alone too.
//
// include/charconv puts these into std for the browser build only; the desktop build and the
// tests compare them with the real library.

#include <system_error>

namespace web_charconv {

enum class Format { Scientific = 1, Fixed = 2, Hex = 4, General = Fixed | Scientific };

struct FromResult {
  const char* ptr;
  std::errc ec;
};
struct ToResult {
  char* ptr;
  std::errc ec;
};

FromResult FromChars(const char* first, const char* last, double& value, Format format);
FromResult FromChars(const char* first, const char* last, float& value, Format format);
FromResult FromChars(const char* first, const char* last, long double& value, Format format);

// Shortest text that reads back as the same value; Format 0 means the plain overload (fixed or
// scientific, whichever is shorter, fixed on a tie).
ToResult ToChars(char* first, char* last, double value, int format);
ToResult ToChars(char* first, char* last, float value, int format);
ToResult ToChars(char* first, char* last, long double value, int format);
// With a precision, as printf's %f, %e, %g and %a (without the 0x) would write it.
ToResult ToChars(char* first, char* last, double value, Format format, int precision);
ToResult ToChars(char* first, char* last, float value, Format format, int precision);
ToResult ToChars(char* first, char* last, long double value, Format format, int precision);

}  // namespace web_charconv
