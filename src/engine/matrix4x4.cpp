/*
 * Builds, applies, combines and inverts transforms for column vectors. TRS is the source for
 * Translate and Scale, and points go through MultiplyPoint while directions go through
 * MultiplyVector, which leaves out the translation. Inversion and point transforms take the bottom
 * row as 0 0 0 1; the product checks it and falls back to the full 4x4 sum.
 */
#include "engine/matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
  // With no vector part a unit quaternion is no rotation, whether w is 1 or -1, so the products
  // below can be skipped.
  if (q.x == 0 && q.y == 0 && q.z == 0) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
  }
  // The formula expects a unit quaternion; another length would distort the result.
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  // Each column is multiplied by one scale factor, so a point is scaled first, then rotated, then
  // moved. For 90 degrees about z, zz and wz are both 0.5: m[0][0] becomes 0 and m[1][0] becomes
  // s.x, turning x towards y.
  r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[0][1] = (2 * (xy - wz)) * s.y;
  r.m[0][2] = (2 * (xz + wy)) * s.z;
  r.m[0][3] = t.x;
  r.m[1][0] = (2 * (xy + wz)) * s.x;
  r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  r.m[1][2] = (2 * (yz - wx)) * s.z;
  r.m[1][3] = t.y;
  r.m[2][0] = (2 * (xz - wy)) * s.x;
  r.m[2][1] = (2 * (yz + wx)) * s.y;
  r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  r.m[2][3] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) { return TRS(t, Quaternion::identity, Vector3::one); }
Matrix4x4 Matrix4x4::Scale(const Vector3& s) { return TRS(Vector3::zero, Quaternion::identity, s); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  Matrix4x4 r;
  // A caller that must tell a singular matrix from a true identity needs TryInverse.
  return TryInverse(r) ? r : identity;
}

bool Matrix4x4::TryInverse(Matrix4x4& out) const {
  // Affine: invert the 3x3 part, then the translation.
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // Tiny scales count as singular as well: a uniform 1e-7 gives a determinant of about 1e-21. NaN
  // passes the first test and is caught by isfinite.
  if (std::fabs(det) < 1e-20f || !std::isfinite(det)) return false;
  float inv = 1.0f / det;
  // Working in a local keeps out untouched until success, and lets out be this very matrix.
  Matrix4x4 r;
  // The transposed cofactors divided by the determinant.
  r.m[0][0] = (e * i - f * h) * inv;
  r.m[0][1] = (c * h - b * i) * inv;
  r.m[0][2] = (b * f - c * e) * inv;
  r.m[1][0] = (f * g - d * i) * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[1][2] = (c * d - a * f) * inv;
  r.m[2][0] = (d * h - e * g) * inv;
  r.m[2][1] = (b * g - a * h) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  Vector3 t{m[0][3], m[1][3], m[2][3]};
  // From p' = A p + t follows p = A⁻¹ p' - A⁻¹ t. Scale 2 with translation 6 inverts to scale 0.5
  // and translation -3.
  Vector3 it = r.MultiplyVector(t);
  r.m[0][3] = -it.x;
  r.m[1][3] = -it.y;
  r.m[2][3] = -it.z;
  out = r;
  return true;
}

// In a * b, b is applied to the point first, so a parent's matrix goes on the left.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  // Exact comparison works here because TRS and TryInverse leave the bottom row at its initial
  // values.
  const bool affine = m[3][0] == 0 && m[3][1] == 0 && m[3][2] == 0 && m[3][3] == 1 && o.m[3][0] == 0 &&
                      o.m[3][1] == 0 && o.m[3][2] == 0 && o.m[3][3] == 1;
  if (affine) {
    // Transforms are affine: the bottom row stays (0 0 0 1), so only three rows need work.
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 4; ++col) {
        r.m[row][col] = m[row][0] * o.m[0][col] + m[row][1] * o.m[1][col] + m[row][2] * o.m[2][col];
      }
      // The right-hand matrix has 1 at the bottom of its last column, so this matrix's translation
      // is added once. The bottom row of r is already right from its initial value.
      r.m[row][3] += m[row][3];
    }
    return r;
  }
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[row][k] * o.m[k][col];
      r.m[row][col] = sum;
    }
  }
  return r;
}

// Exact, with no tolerance: matrices that differ by rounding are unequal, and one holding NaN
// doesn't equal itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (m[row][col] != o.m[row][col]) return false;
    }
  }
  return true;
}

}  // namespace engine
