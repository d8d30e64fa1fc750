#pragma once
// Bullet's mesh shape for a static triangle mesh (a curved road, a loop, a
// pipe), owning its triangles and knowing the curved surface they stand for.
// A road that bends or climbs is drawn as flat faces; a wheel ray that took the
// normal of the face it hit would tilt a little at every crease, and the
// suspension, which pushes along that normal, would knock the car at every
// face. So corners where faces meet at a shallow crease share one normal, and
// a ray is given the normal blended from its triangle's corners at the point
// it hit. Where faces meet at a sharp edge (a road's top and its side) each
// keeps its own.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace engine {

class TriangleMeshShape : public btBvhTriangleMeshShape {
 public:
  // The triangles as added: triangle t has vertices 3t, 3t + 1 and 3t + 2.
  explicit TriangleMeshShape(std::unique_ptr<btTriangleMesh> triangles);

  // The unit normal of the surface at `localPoint` on triangle `triangle`,
  // in the shape's frame, on the side its corners wind round.
  btVector3 surfaceNormal(int triangle, const btVector3& localPoint) const;

  static bool is(const btCollisionShape& shape);

 private:
  btVector3 corner(int triangle, int which) const;

  std::unique_ptr<btTriangleMesh> triangles_;
  std::vector<std::array<btVector3, 3>> cornerNormals_;
};

}  // namespace engine
