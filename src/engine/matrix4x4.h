#pragma once

#include "engine/quaternion.h"
#include "engine/vector3.h"

namespace engine {

// Column vectors: m[row][column]; translation in the last column.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static const Matrix4x4 identity;

  static Matrix4x4 TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& translation);
  static Matrix4x4 Scale(const Vector3& scale);

  Vector3 MultiplyPoint(const Vector3& p) const;  // affine: w taken as 1, no division
  Vector3 MultiplyPoint3x4(const Vector3& p) const { return MultiplyPoint(p); }
  Vector3 MultiplyVector(const Vector3& v) const;
  Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
  // Inverse of an affine matrix; identity when it is singular.
  Matrix4x4 Inverse() const;
  // False (out untouched) when the matrix has no inverse, e.g. a scale of zero.
  bool TryInverse(Matrix4x4& out) const;
  Matrix4x4 inverse() const { return Inverse(); }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  bool operator==(const Matrix4x4& o) const;
};

inline constexpr Matrix4x4 Matrix4x4::identity{};

}  // namespace engine
