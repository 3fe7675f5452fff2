/*
 * Builds rotations from Euler angles, an axis and angle, or a viewing direction, then combines
 * them, applies them to vectors and reads them back as angles. The first two builders convert
 * degrees to radians and share AxisRotation, while LookRotation goes through a rotation matrix. In
 * a product the right operand acts first. Neither product renormalizes, and rotating a vector
 * needs a quaternion of unit length.
 */
#include "engine/quaternion.h"

#include <cmath>

namespace engine {
namespace {

Quaternion AxisRotation(float radians, float ax, float ay, float az) {
  // The half angle is used because rotating a vector applies the quaternion twice. The axis must
  // have unit length: 90 degrees about y gives (0, 0.707, 0, 0.707).
  float s = std::sin(radians * 0.5f);
  return {ax * s, ay * s, az * s, std::cos(radians * 0.5f)};
}

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign, so -30 becomes 330 here. A tiny negative can round to exactly 360, which
  // the next step turns into 0.
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 360.0f - 1e-4f) wrapped = 0;  // keep 359.99997 from showing up for 0
  return wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(const Vector3& degrees) {
  // Z, then X, then Y: q = qy * qx * qz.
  Quaternion qx = AxisRotation(degrees.x * Mathf::Deg2Rad, 1, 0, 0);
  Quaternion qy = AxisRotation(degrees.y * Mathf::Deg2Rad, 0, 1, 0);
  Quaternion qz = AxisRotation(degrees.z * Mathf::Deg2Rad, 0, 0, 1);
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = axis.Normalized();
  // Without a direction there is nothing to turn about, and a zero axis would leave a quaternion
  // that isn't unit length.
  if (n == Vector3::zero) return identity;
  return AxisRotation(degrees * Mathf::Deg2Rad, n.x, n.y, n.z);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  Vector3 f = forward.Normalized();
  if (f == Vector3::zero) return identity;
  Vector3 r = Vector3::Cross(upwards, f).Normalized();
  // When upwards is parallel to forward their cross product vanishes, so -x stands in: forward (0,
  // 1, 0) gives r = (0, 0, -1).
  if (r == Vector3::zero) r = Vector3::Cross(Vector3{1, 0, 0} * -1.0f, f).Normalized();
  if (r == Vector3::zero) r = Vector3{1, 0, 0};
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component that is well away from zero for a proper
  // rotation. A half turn about y has trace -1 and m11 = 1, so s = 4 and q = (0, 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler's Z-X-Y order. Matrix elements of the rotation:
  float m12 = 2 * (y * z - w * x);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
  // asin only covers -90 to 90, so Euler(120, 0, 0) reads back as (60, 180, 180), the same
  // rotation.
  float ex = std::asin(sinX);
  float ey, ez;
  // The four elements below share the factor cos(ex), which cancels inside atan2 but fades towards
  // zero as x nears 90 degrees.
  if (std::fabs(sinX) < 0.9999f) {
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put everything into y.
    float m01 = 2 * (x * y - w * z);
    float m00 = 1 - 2 * (y * y + z * z);
    ey = std::atan2(-m01 * (sinX > 0 ? 1.0f : -1.0f), m00);
    ez = 0;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::Normalized() const {
  float length = std::sqrt(x * x + y * y + z * z + w * w);
  if (length < 1e-8f) return identity;
  return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

}  // namespace engine
