/*
 * Builds the vertex and index lists of the unit shapes, centred on the origin and reaching 0.5
 * from it along each axis. Flat shapes are put together from whole faces, round ones from single
 * triangles, and both helpers turn the winding to agree with the normals, so builders may list
 * corners in either direction.
 */
#include "platform/render/gl/ShapeMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::gl {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint16_t addVertex(ShapeMesh& mesh, Vec3 position, Vec3 normal) {
  mesh.vertices.push_back({position, normal});
  // Indices are 16 bits wide, so a mesh must stay within 65536 vertices; the largest here, the
  // sphere, has 13 * 21 = 273.
  return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

// Adds a triangle, ordered so its winding agrees with its vertices' normals.
void addTriangle(ShapeMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  const auto& v = mesh.vertices;
  // The sum of the three normals stands in for the outward direction, as they differ on a curved
  // surface.
  Vec3 n = v[a].normal + v[b].normal + v[c].normal;
  if (dot(cross(v[b].position - v[a].position, v[c].position - v[a].position), n) < 0)
    std::swap(b, c);
  for (std::uint16_t idx : {a, b, c}) mesh.indices.push_back(idx);
}

// Adds a flat polygon (convex, corners in order); flips the order when needed so the
// winding agrees with `normal`.
void addFace(ShapeMesh& mesh, std::initializer_list<Vec3> corners, Vec3 normal) {
  std::vector<Vec3> c(corners);
  // The first three corners must not lie on one line, or the cross product is zero and tells
  // nothing. The box's +x and -x faces list their corners alike: both give a cross product along
  // +x, so only the -x face is reversed.
  if (dot(cross(c[1] - c[0], c[2] - c[0]), normal) < 0) std::reverse(c.begin(), c.end());
  std::uint16_t first = addVertex(mesh, c[0], normal);
  for (std::size_t i = 1; i < c.size(); ++i) addVertex(mesh, c[i], normal);
  // A fan around the first corner: four corners give triangles 0,1,2 and 0,2,3. This holds only
  // for convex faces.
  for (std::size_t i = 1; i + 1 < c.size(); ++i) {
    mesh.indices.push_back(first);
    mesh.indices.push_back(static_cast<std::uint16_t>(first + i));
    mesh.indices.push_back(static_cast<std::uint16_t>(first + i + 1));
  }
}

ShapeMesh buildBox() {
  ShapeMesh m;
  constexpr float h = 0.5f;
  addFace(m, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0});
  addFace(m, {{-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-h, -h, h}}, {-1, 0, 0});
  addFace(m, {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}}, {0, 1, 0});
  addFace(m, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
  addFace(m, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
  addFace(m, {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, {0, 0, -1});
  return m;
}

ShapeMesh buildWedge() {
  ShapeMesh m;
  constexpr float h = 0.5f;
  addFace(m, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
  addFace(m, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
  // The slope climbs from the bottom edge at -z to the top edge at +z, so its normal points up and
  // back towards -z.
  addFace(m, {{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}},
          normalize({0, 1, -1}));
  addFace(m, {{h, -h, -h}, {h, -h, h}, {h, h, h}}, {1, 0, 0});
  addFace(m, {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}}, {-1, 0, 0});
  return m;
}

ShapeMesh buildCylinder() {
  ShapeMesh m;
  constexpr int kSides = 20;
  constexpr float r = 0.5f, h = 0.5f;
  // Unit direction around the x axis, which is the cylinder's own axis; step 0 points along +y and
  // each step turns 18 degrees.
  auto ring = [&](int i) {
    float a = 2 * kPi * static_cast<float>(i) / kSides;
    return Vec3{0, std::cos(a), std::sin(a)};
  };
  // Smooth side: shared normals around the ring.
  for (int i = 0; i < kSides; ++i) {
    Vec3 d0 = ring(i), d1 = ring(i + 1);
    std::uint16_t a = addVertex(m, {-h, d0.y * r, d0.z * r}, d0);
    std::uint16_t b = addVertex(m, {h, d0.y * r, d0.z * r}, d0);
    std::uint16_t c = addVertex(m, {h, d1.y * r, d1.z * r}, d1);
    std::uint16_t d = addVertex(m, {-h, d1.y * r, d1.z * r}, d1);
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
  }
  for (float side : {-1.0f, 1.0f}) {
    Vec3 normal{side, 0, 0};
    // The caps get their own vertices, because the side's rim vertices carry outward normals and
    // would shade the flat ends as if rounded.
    std::uint16_t centre = addVertex(m, {side * h, 0, 0}, normal);
    std::uint16_t firstRim = static_cast<std::uint16_t>(m.vertices.size());
    for (int i = 0; i < kSides; ++i) {
      Vec3 d = ring(i);
      addVertex(m, {side * h, d.y * r, d.z * r}, normal);
    }
    for (int i = 0; i < kSides; ++i) {
      auto p = static_cast<std::uint16_t>(firstRim + i);
      // The modulo closes the disc: after rim vertex 19 comes vertex 0 again.
      auto q = static_cast<std::uint16_t>(firstRim + (i + 1) % kSides);
      addTriangle(m, centre, p, q);
    }
  }
  return m;
}

ShapeMesh buildSphere() {
  ShapeMesh m;
  constexpr int kRings = 12, kSegments = 20;
  constexpr float r = 0.5f;
  for (int i = 0; i <= kRings; ++i) {
    float polar = kPi * static_cast<float>(i) / kRings;
    // Runs one past the last segment, so each ring has 21 vertices and the last repeats the place
    // of the first; the index sums below then need no wrap-around.
    for (int j = 0; j <= kSegments; ++j) {
      float around = 2 * kPi * static_cast<float>(j) / kSegments;
      Vec3 n{std::sin(polar) * std::cos(around), std::cos(polar),
             std::sin(polar) * std::sin(around)};
      addVertex(m, n * r, n);
    }
  }
  for (int i = 0; i < kRings; ++i)
    for (int j = 0; j < kSegments; ++j) {
      // The corners of one patch: a and d on ring i, b and c below them on the next. For i = 1, j
      // = 0 they are a = 21, b = 42, c = 43, d = 22.
      auto a = static_cast<std::uint16_t>(i * (kSegments + 1) + j);
      auto b = static_cast<std::uint16_t>(a + kSegments + 1);
      auto c = static_cast<std::uint16_t>(b + 1);
      auto d = static_cast<std::uint16_t>(a + 1);
      // On the top ring a and d coincide, and on the bottom ring b and c do, so the skipped
      // triangles would have no area.
      if (i != 0) addTriangle(m, a, d, b);  // the poles have one triangle per segment
      if (i != kRings - 1) addTriangle(m, d, c, b);
    }
  return m;
}

}  // namespace

ShapeMesh buildShapeMesh(Shape shape) {
  switch (shape) {
    case Shape::Box: return buildBox();
    case Shape::Wedge: return buildWedge();
    case Shape::Cylinder: return buildCylinder();
    case Shape::Sphere: return buildSphere();
  }
  // Reached only by a value that matches no case above; it still yields a drawable mesh.
  return buildBox();
}

}  // namespace engine::gl
