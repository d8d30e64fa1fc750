#pragma once
// Bullet's dynamics world with exact ray tests. Bullet casts rays against boxes
// and hulls with an iterative GJK search that gives up on large shapes: a wheel
// ray over a 400 m road box misses the road entirely a few metres from its
// centre. Course pieces are boxes and wedges, so rays against those are solved
// exactly here (clipping the ray against the shape's faces); other shapes still
// go to Bullet.
#include <btBulletDynamicsCommon.h>

namespace engine {

// A ramp: full bottom and +z faces, the top sloping up from the bottom edge at
// -z to full height at +z.
class WedgeShape : public btConvexHullShape {
 public:
  explicit WedgeShape(const btVector3& halfExtents);
  const btVector3& halfExtents() const { return half_; }

 private:
  btVector3 half_;
};

class BulletWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void rayTest(const btVector3& from, const btVector3& to, RayResultCallback& result) const override;
  // The same test against one object only (one the broadphase found near the ray).
  static void rayTestObject(const btVector3& from, const btVector3& to, btCollisionObject& object,
                            RayResultCallback& result);
};

}  // namespace engine
