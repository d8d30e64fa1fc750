#pragma once
#include "platform/core/Math.h"

namespace engine {

// A box in world space: trigger volumes are tested as these, so entering a trigger
// does not depend on Bullet's contact generation.
struct OrientedBox {
  Vec3 center;
  Quat rotation;
  Vec3 halfExtents;

  // Separating-axis test; boxes that only touch do not overlap.
  bool overlaps(const OrientedBox& other) const;
  // Half size of the world-axis box that holds this one.
  Vec3 aabbHalfExtents() const;
};

}  // namespace engine
