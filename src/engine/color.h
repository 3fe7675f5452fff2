/*
 * Defines a float colour and its byte counterpart, with blending, channel-by-channel arithmetic
 * and hex text. The arithmetic does not clamp, so results may leave 0..1 until ToColor32 brings
 * them back into range. The named colours are declared inside the struct but defined after it,
 * because Color is an incomplete type until its closing brace.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/mathf.h"

namespace engine {

// Zero in all channels by default, so transparent, whereas a default Color is opaque black.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

// Components 0..1, straight alpha.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float rValue, float gValue, float bValue, float aValue = 1) : r(rValue), g(gValue), b(bValue), a(aValue) {}

  static const Color white, black, clear, red, green, blue, yellow, cyan, magenta, gray, grey;

  // "RRGGBB" or "RRGGBBAA", an optional leading '#'. Bad text gives nullopt.
  static std::optional<Color> TryFromHex(std::string_view hex);
  // As TryFromHex, white when the text is not a colour.
  static Color FromHex(std::string_view hex) { return TryFromHex(hex).value_or(Color{1, 1, 1, 1}); }
  // "RRGGBB" (upper case), alpha left out.
  std::string ToHex() const;
  std::string ToHexRGBA() const;

  static Color FromColor32(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
  Color32 ToColor32() const;

  // A t outside 0..1 carries on past the ends: from 0.2 to 0.6, t = 1.5 gives 0.2 + 0.4 * 1.5 =
  // 0.8.
  static Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is scaled as well, so halving an opaque colour also halves its alpha.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // The difference of two opaque colours has alpha 0.
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Compares floats exactly; colours reached by different sums may differ in the last bits and
  // count as unequal.
  constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color& o) const { return !(*this == o); }
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};

inline Color Lerp(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

}  // namespace engine
