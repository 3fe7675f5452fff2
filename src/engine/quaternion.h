#pragma once
// Rotations are authored as Euler angles in degrees; quaternions only compose them. The Euler
// order is the usual one of the engines this game grew up on: Z first, then X, then Y.

#include "engine/vector3.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static const Quaternion identity;

  static Quaternion Euler(const Vector3& degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // Rotation whose +z points along forward, +y as close to upwards as possible.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3{0, 1, 0});
  // Degrees in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const;

  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(const Vector3& v) const;
  bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

}  // namespace engine
