#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// An axis-aligned box in the object's frame.
class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::one();

  MeshShape shapeKind() const override { return MeshShape::Box; }
  Vec3 localSize() const override { return size; }
};

}  // namespace engine
