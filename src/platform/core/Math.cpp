/*
 * Builds rotations from a view direction, reads them back as Euler angles, and measures and blends
 * them. rotateTowards takes the angle from angleBetween and lets slerp make the step. Inputs are
 * normalized first.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace engine {

namespace {
// fmod keeps the sign, so -90 becomes 270. A tiny negative rounds up to exactly 360 when added,
// which the last check turns into 0.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.length() == 0) return {};
  Vec3 r = cross(up, f).normalized();
  // Looking straight up or down with the default up gives a zero cross product, so world forward
  // stands in.
  if (r.length() == 0) r = cross(Vec3::forward(), f).normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times the component it takes from the diagonal, chosen to be well
  // away from zero. A half turn about y has trace -1 and m11 = 1: s is 4 and y is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Vec3 Quat::eulerAngles() const {
  Quat q = normalized();
  // For R = Ry * Rx * Rz: m12 = -sin(x).
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near a pitch of 90 degrees, yaw and roll turn about the same axis, so yaw takes the whole turn
  // and roll is 0.
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
  }
  return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

float angleBetween(Quat a, Quat b) {
  float d = std::fabs(dot(a.normalized(), b.normalized()));
  // Rounding can push the dot product above 1, where acos gives NaN.
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

Quat slerp(Quat a, Quat b, float t) {
  a = a.normalized();
  b = b.normalized();
  float d = dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Almost equal rotations make sin(theta) nearly zero, so a normalized linear blend avoids that
  // division.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = angleBetween(from, to);
  if (angle <= 0.0f) return to;
  // At 90 degrees apart, a limit of 30 gives t = 1/3; a limit of 120 is capped at 1 and lands on
  // the target.
  return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
