/*
 * The 3D counterpart of Vector2, used for positions, Euler angles and scales. A Vector2 turns into
 * a Vector3 by itself, while the way back must be written out because it drops z. As in 2D,
 * lengths carry Distance, Normalized and MoveTowards, Lerp clamps before LerpUnclamped, and the
 * free functions only forward to the static ones.
 */
#pragma once

#include <cmath>

#include "engine/mathf.h"
#include "engine/vector2.h"

namespace engine {

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  // With z left out, {x, y} is a point at z = 0, the same as converting a Vector2.
  constexpr Vector3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
  // A 2D point is a 3D point at z = 0 (as in the engines the game was written for).
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}  // NOLINT(google-explicit-constructor)
  // Explicit, so that z is not lost unnoticed; xy() gives the same result without a cast.
  explicit constexpr operator Vector2() const { return {x, y}; }
  constexpr Vector2 xy() const { return {x, y}; }

  // Defined after the struct, where the type is complete.
  static const Vector3 zero, one, up, down, left, right, forward, back;

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float magnitude() const { return Length(); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float length = Length();
    // Vectors no longer than 1e-5 give zero, so a caller that needs a real direction must check
    // for it.
    return length > 1e-5f ? Vector3{x / length, y / length, z / length} : Vector3{};
  }
  Vector3 normalized() const { return Normalized(); }

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments flips the sign, and parallel vectors give zero. right x up is (1, 0, 0)
  // x (0, 1, 0) = (0, 0, 1), which is forward.
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Length();
  }
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    // Clamping keeps the result between a and b; use LerpUnclamped for curves that overshoot.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Multiplies component by component; Transform::lossyScale combines the scales of parent and
  // child this way.
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Min(const Vector3& a, const Vector3& b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  }
  static Vector3 Max(const Vector3& a, const Vector3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  }
  // Takes one step of at most maxDelta along the straight line. From zero to (2, 3, 6) the length
  // is 7, so a maxDelta of 3.5 gives f = 0.5 and (1, 1.5, 3).
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 delta{target.x - current.x, target.y - current.y, target.z - current.z};
    float length = delta.Length();
    // Returning the target itself, not a computed point, lets callers test for arrival with ==.
    if (length <= maxDelta || length == 0.0f) return target;
    float f = maxDelta / length;
    return {current.x + delta.x * f, current.y + delta.y * f, current.z + delta.z * f};
  }

  // A Vector2 on the right is converted and leaves z as it is; with the Vector2 on the left the
  // sum does not compile.
  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Exact, with no tolerance: -0 equals 0, and a NaN component makes a vector unequal even to
  // itself. Transform uses this to tell whether any angle is set.
  constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
// Transform::forward() turns this axis by the world rotation, so an unturned object looks along
// +z.
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};

inline float Dot(const Vector3& a, const Vector3& b) { return Vector3::Dot(a, b); }
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return Vector3::Cross(a, b); }
inline float Distance(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return Vector3::Lerp(a, b, t); }
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }

}  // namespace engine
