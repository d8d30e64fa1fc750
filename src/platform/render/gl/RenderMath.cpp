/*
 * Builds the rotations, model, view and projection matrices used for drawing and carries points
 * through them. Rotations start in axisAngle() and reach the matrices through rotate(), which
 * trs() and viewMatrix() call on the three unit axes to get their columns or rows. transform() is
 * the one matrix-times-vector routine, and both transformPoint() and worldToScreen() go through
 * it. The functions are pure and share no state, but they all rely on the same column-major
 * layout, so a change to the indexing in one has to be made in the others.
 */
#include "platform/render/gl/RenderMath.h"

#include <cmath>
#include <numbers>

namespace engine::gl {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float length(Vec3 v) { return std::sqrt(dot(v, v)); }

// The length test keeps a zero vector from becoming NaN through a division by zero.
Vec3 normalize(Vec3 v) {
  float len = length(v);
  return len > 0 ? v * (1.0f / len) : v;
}

Quat axisAngle(Vec3 axis, float degrees) {
  Vec3 a = normalize(axis);
  // A quaternion stores half the angle because rotate() applies it twice. 90 degrees about +y
  // gives (0, 0.707, 0, 0.707).
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat multiply(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Short form of q * v * conjugate(q), valid only for a unit quaternion; any other length distorts
// the result. With 90 degrees about +y and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0)
// and the last cross product adds (0, 0, -1), giving (1, 0, 0).
Vec3 rotate(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

Mat4 identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      // Row `row` of a (stride 4) times column c of b (stride 1).
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = sum;
    }
  return r;
}

Vec4 transform(const Mat4& m, Vec4 v) {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Drops w, so it suits affine matrices such as those of trs(); a projected point needs transform()
// and a divide by w.
Vec3 transformPoint(const Mat4& m, Vec3 p) {
  Vec4 r = transform(m, {p.x, p.y, p.z, 1});
  return {r.x, r.y, r.z};
}

// Each column is where a unit axis of the object ends up, so scale acts along the object's own
// axes before the turn.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
  Vec3 ax = rotate(rotation, {1, 0, 0}) * scale.x;
  Vec3 ay = rotate(rotation, {0, 1, 0}) * scale.y;
  Vec3 az = rotate(rotation, {0, 0, 1}) * scale.z;
  return {ax.x, ax.y, ax.z, 0, ay.x, ay.y, ay.z, 0,
          az.x, az.y, az.z, 0, position.x, position.y, position.z, 1};
}

Mat4 inverse(const Mat4& m) {
  // Cofactor expansion (the classic MESA gluInvertMatrix layout, column-major).
  Mat4 inv;
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
           m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
           m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
           m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
           m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
            m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
           m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
           m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
            m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
            m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
           m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
           m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
            m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
            m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Until the scaling below, inv holds the transposed cofactors, so the first column of m times
  // the first row of inv is the determinant.
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // The limit is absolute, so very small scales count as singular too: a uniform scale of 1e-7 has
  // determinant 1e-21 and yields identity.
  if (std::fabs(det) < 1e-20f) return identity();
  float invDet = 1.0f / det;
  for (float& v : inv) v *= invDet;
  return inv;
}

// Signed volume spanned by the three columns; a scale of (-1, 1, 1) gives -1.
float determinant3x3(const Mat4& m) {
  Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
  return dot(c0, cross(c1, c2));
}

Mat4 viewMatrix(Vec3 position, Quat rotation) {
  // Inverse of the camera's rigid transform: transpose the rotation, undo the translation.
  Vec3 right = rotate(rotation, {1, 0, 0});
  Vec3 up = rotate(rotation, {0, 1, 0});
  Vec3 forward = rotate(rotation, {0, 0, 1});
  // The camera's axes form the rows, so each line here, being a column, takes one component from
  // all three. An unrotated camera at (0, 0, -5) puts the world origin at view z = 5.
  return {right.x, up.x, forward.x, 0,
          right.y, up.y, forward.y, 0,
          right.z, up.z, forward.z, 0,
          -dot(right, position), -dot(up, position), -dot(forward, position), 1};
}

Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  float range = farPlane - nearPlane;
  Mat4 m{};
  m[0] = f / aspect;
  m[5] = f;
  // With near 1 and far 3, m[10] is 2 and m[14] is -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3
  // / 3 = 1. Equal planes would divide by zero.
  m[10] = (farPlane + nearPlane) / range;
  // Copies view z into clip w, which makes the later divide shrink distant things and lets
  // worldToScreen() tell front from behind by the sign of w.
  m[11] = 1;
  m[14] = -2 * farPlane * nearPlane / range;
  return m;
}

std::optional<Vec2> worldToScreen(const Mat4& viewProjection, Vec3 world, float width,
                                  float height) {
  Vec4 clip = transform(viewProjection, {world.x, world.y, world.z, 1});
  // Dividing by a negative w would mirror a point behind the camera into the picture, and w near
  // zero would blow up.
  if (clip.w <= 1e-6f) return std::nullopt;
  float ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
  // NDC y points up and pixel y down, hence the subtraction. In an 800 x 600 window, NDC (0.5,
  // 0.5) lands at (600, 150).
  return Vec2{(ndcX * 0.5f + 0.5f) * width, (0.5f - ndcY * 0.5f) * height};
}

}  // namespace engine::gl
