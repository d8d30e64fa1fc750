/*
 * Gives a mesh of flat faces a normal that varies smoothly across shallow creases. The constructor
 * does the costly part once: it reads every corner, groups the corners that share a position and
 * stores an averaged normal for each. surfaceNormal() then only blends the three stored normals of
 * one triangle. The triangles must stay as they were at construction, since corner() reads them
 * afresh while the normals are kept.
 */
#include "platform/physics/TriangleMeshShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace engine {

namespace {
constexpr int kTriangleMeshShapeTag = 0x54524953;  // in the shape's user index
// Faces meeting at less than this are one curved surface: a road cut into
// faces bends by a few degrees at each crease, its edges by 90.
const btScalar kSmoothCrease = std::cos(btScalar(25) * SIMD_RADS_PER_DEG);

btVector3 faceNormal(const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 n = (b - a).cross(c - a);
  // A triangle without area has no direction and gets a zero normal, which the callers must allow
  // for.
  return n.length2() > 0 ? n.normalized() : btVector3(0, 0, 0);
}

// The angle of the triangle at corner `a`: a corner's share of its normal.
btScalar cornerAngle(const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 u = b - a, v = c - a;
  const btScalar lengths = std::sqrt(u.length2() * v.length2());
  return lengths > 0 ? std::acos(std::clamp(u.dot(v) / lengths, btScalar(-1), btScalar(1))) : 0;
}
}  // namespace

// The base class is built first and takes the plain pointer; moving the owner into triangles_
// afterwards leaves that address unchanged.
TriangleMeshShape::TriangleMeshShape(std::unique_ptr<btTriangleMesh> triangles)
    : btBvhTriangleMeshShape(triangles.get(), true), triangles_(std::move(triangles)) {
  setUserIndex(kTriangleMeshShapeTag);
  const int count = triangles_->getNumTriangles();
  const auto corners = static_cast<size_t>(count) * 3;
  std::vector<btVector3> points(corners), normals(static_cast<size_t>(count));
  for (size_t c = 0; c < corners; ++c) points[c] = corner(static_cast<int>(c / 3), static_cast<int>(c % 3));
  for (size_t t = 0; t < normals.size(); ++t) normals[t] = faceNormal(points[3 * t], points[3 * t + 1], points[3 * t + 2]);
  // A corner's share of the normal where faces meet is its angle there.
  std::vector<btScalar> angles(corners);
  for (size_t c = 0; c < corners; ++c) {
    // Index of the triangle's first corner: for c = 7 it is 6, and the other two corners are 8 and
    // 6.
    const size_t t = c / 3 * 3;
    angles[c] = cornerAngle(points[c], points[t + (c + 1) % 3], points[t + (c + 2) % 3]);
  }

  // Corners at the same place, found by sorting them by position.
  struct Placed {
    btScalar x, y, z;
    std::uint32_t corner;
    bool operator<(const Placed& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    // The match is exact, so corners a hair apart are not joined and keep separate normals.
    bool samePlace(const Placed& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  std::vector<Placed> order(corners);
  for (size_t c = 0; c < corners; ++c) order[c] = {points[c].x(), points[c].y(), points[c].z(), static_cast<std::uint32_t>(c)};
  std::sort(order.begin(), order.end());

  cornerNormals_.resize(normals.size());
  for (size_t first = 0; first < corners;) {
    size_t end = first + 1;
    while (end < corners && order[end].samePlace(order[first])) ++end;
    for (size_t i = first; i < end; ++i) {
      const std::uint32_t c = order[i].corner;
      const btVector3& own = normals[c / 3];
      btVector3 sum(0, 0, 0);
      for (size_t j = first; j < end; ++j) {
        const btVector3& other = normals[order[j].corner / 3];
        // Faces 10 degrees apart (cosine 0.985) are joined, those at 90 (cosine 0) are not.
        // Weighting by angle means a flat face counts the same however it is cut: two 45 degree
        // corners weigh as much as one of 90.
        if (own.dot(other) >= kSmoothCrease) sum += other * angles[order[j].corner];
      }
      // Each corner compares against its own face, so corners at one place can end up with
      // different normals. A face without area gathers nothing and keeps its zero normal.
      cornerNormals_[c / 3][c % 3] = sum.length2() > 0 ? sum.normalized() : own;
    }
    first = end;
  }
}

bool TriangleMeshShape::is(const btCollisionShape& shape) { return shape.getUserIndex() == kTriangleMeshShapeTag; }

btVector3 TriangleMeshShape::corner(int triangle, int which) const {
  const unsigned char* vertices = nullptr;
  const unsigned char* indices = nullptr;
  int vertexCount = 0, vertexStride = 0, indexStride = 0, faces = 0;
  PHY_ScalarType vertexType, indexType;
  triangles_->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices, indexStride,
                                               faces, indexType);
  // Reads 32-bit indices and btScalar vertices without consulting the reported types, so the mesh
  // passed in must store them that way.
  const auto* index = reinterpret_cast<const unsigned int*>(indices + static_cast<size_t>(triangle) * indexStride);
  const auto* p = reinterpret_cast<const btScalar*>(vertices + static_cast<size_t>(index[which]) * vertexStride);
  return {p[0], p[1], p[2]};
}

btVector3 TriangleMeshShape::surfaceNormal(int triangle, const btVector3& localPoint) const {
  // An index outside the mesh gets straight up instead of reading past the stored normals.
  if (triangle < 0 || triangle >= static_cast<int>(cornerNormals_.size())) return btVector3(0, 1, 0);
  const btVector3 a = corner(triangle, 0), b = corner(triangle, 1), c = corner(triangle, 2);
  const btVector3 face = faceNormal(a, b, c);
  // Barycentric weights of the point, from the areas of the triangles it cuts.
  const btScalar whole = (b - a).cross(c - a).dot(face);
  if (whole <= 0) return face;
  // Each weight is the area opposite a corner over the whole: 1 at that corner, 0 on the far edge,
  // a third each at the centroid. Clamping covers a point that rounding puts just outside the
  // triangle.
  const btScalar wa = std::max((c - b).cross(localPoint - b).dot(face) / whole, btScalar(0));
  const btScalar wb = std::max((a - c).cross(localPoint - c).dot(face) / whole, btScalar(0));
  const btScalar wc = std::max(btScalar(1) - wa - wb, btScalar(0));
  const auto& n = cornerNormals_[static_cast<size_t>(triangle)];
  const btVector3 blended = n[0] * wa + n[1] * wb + n[2] * wc;
  // Normals that cancel out leave no direction, so the flat face's normal is used.
  return blended.length2() > 0 ? blended.normalized() : face;
}

}  // namespace engine
