/*
 * A 2D float vector with its arithmetic, usable in constant expressions where no square root or
 * clamping is needed. Distance, Normalized and MoveTowards all rest on Length, and Lerp is
 * LerpUnclamped with t clamped first. Equality is exact and agrees with Vector2Hash, which is what
 * lets the type key an unordered map. The free functions at the end only forward to the static
 * ones.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/mathf.h"

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

  // Only declared here, since the type is still incomplete inside its own body; the values follow
  // the struct.
  static const Vector2 zero, one, up, down, left, right;

  float Length() const { return std::sqrt(x * x + y * y); }
  float magnitude() const { return Length(); }
  // Saves the square root where lengths are only compared.
  float sqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float length = Length();
    // Anything as short as 1e-5, and a NaN length too, gives zero rather than a division by almost
    // nothing. (3, 4) gives (0.6, 0.8).
    return length > 1e-5f ? Vector2{x / length, y / length} : Vector2{};
  }
  Vector2 normalized() const { return Normalized(); }

  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) {
    return Vector2{a.x - b.x, a.y - b.y}.Length();
  }
  // A t outside 0 to 1 runs past the ends: from 2 to 6 at t = 1.5 gives 8.
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // When one of the two components is NaN, fmin and fmax return the other.
  static Vector2 Min(const Vector2& a, const Vector2& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
  static Vector2 Max(const Vector2& a, const Vector2& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    Vector2 delta{target.x - current.x, target.y - current.y};
    float length = delta.Length();
    // Within reach it lands on the target exactly and never overshoots. The zero test matters for
    // a negative maxDelta, which would otherwise divide by zero. From (0, 0) to (3, 4) by 2 gives
    // (1.2, 1.6).
    if (length <= maxDelta || length == 0.0f) return target;
    return {current.x + delta.x / length * maxDelta, current.y + delta.y / length * maxDelta};
  }

  constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Exact comparison: cell coordinates are whole numbers held in floats and are compared so.
  constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }
};

constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};

inline float Dot(const Vector2& a, const Vector2& b) { return Vector2::Dot(a, b); }
inline float Distance(const Vector2& a, const Vector2& b) { return Vector2::Distance(a, b); }
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return Vector2::Lerp(a, b, t); }
inline Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return Vector2::LerpUnclamped(a, b, t); }

// Hash so that cell coordinates can key unordered maps.
struct Vector2Hash {
  std::size_t operator()(const Vector2& v) const noexcept {
    auto bits = [](float f) {
      // The two zeros compare equal but differ in their bits, and an unordered map needs equal
      // keys to have equal hashes.
      if (f == 0.0f) f = 0.0f;  // +0 and -0 are one key
      std::uint32_t u;
      static_assert(sizeof(u) == sizeof(f));
      std::memcpy(&u, &f, sizeof(u));
      return u;
    };
    // A plain xor would give (3, 5) and (5, 3) the same hash; multiplying x first breaks that
    // symmetry.
    return (static_cast<std::size_t>(bits(v.x)) * 0x9E3779B97F4A7C15ull) ^ bits(v.y);
  }
};

}  // namespace engine
