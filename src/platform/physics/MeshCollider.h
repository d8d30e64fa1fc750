#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// The collider of a course piece, shaped like the piece's mesh: a box, a ramp
// wedge (a convex hull), a cylinder or a sphere, or, when `mesh` is set, that
// triangle mesh in the object's frame (for static geometry only: curved roads,
// loops, pipes). The game switches pieces on and off with the component's
// enabled flag.
class MeshCollider : public Collider {
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 size = Vec3::one();

  MeshShape shapeKind() const override { return shape; }
  SharedMesh mesh;

  Vec3 localSize() const override { return mesh ? mesh->boundsMax() - mesh->boundsMin() : size; }
  const TriangleMesh* triangles() const override { return mesh.get(); }
};

}  // namespace engine
