// Small math for the drawing layer: vectors, quaternions and column-major 4x4 matrices.
//
// World convention (the same as the engine's transforms): left-handed, x right, y up,
// z forward. A camera looks along its local +z with +y up. Angles in the public API are
// degrees. Matrices are column-major float[16] (element (row r, column c) is m[c * 4 + r]),
// ready for glUniformMatrix4fv without transposing.
#pragma once

#include <array>
#include <optional>

namespace engine::gl {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Unit quaternion (x, y, z, w); identity = no rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};

// Display colour, each channel 0..1 (not premultiplied).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

using Mat4 = std::array<float, 16>;

float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
float length(Vec3 v);
Vec3 normalize(Vec3 v);  // the zero vector stays zero

// Rotation of `degrees` about `axis`; positive turns +z towards +x about +y (a right turn
// seen from above), as in the engine's Euler angles.
Quat axisAngle(Vec3 axis, float degrees);
Quat multiply(Quat a, Quat b);  // apply b, then a
Vec3 rotate(Quat q, Vec3 v);

Mat4 identity();
Mat4 multiply(const Mat4& a, const Mat4& b);  // a * b: apply b first
Vec4 transform(const Mat4& m, Vec4 v);
Vec3 transformPoint(const Mat4& m, Vec3 p);   // w = 1, no perspective divide
// Translation * rotation * scale: the model matrix of an object at `position`.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
// General inverse; returns identity for a singular matrix.
Mat4 inverse(const Mat4& m);
float determinant3x3(const Mat4& m);  // of the upper-left 3x3: negative = mirrored

// Camera at `position` with orientation `rotation` (looks along rotate(rotation, +z)).
Mat4 viewMatrix(Vec3 position, Quat rotation);
// Left-handed perspective to OpenGL clip space: view-space z = near maps to NDC -1,
// z = far to +1; +x view stays right and +y up on screen.
Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

// Pixel position (origin top-left, y down) of a world point, or nothing when it is
// behind the camera. Points outside the view give coordinates outside 0..width/height.
std::optional<Vec2> worldToScreen(const Mat4& viewProjection, Vec3 world, float width,
                                  float height);

}  // namespace engine::gl
