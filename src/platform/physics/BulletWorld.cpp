/*
 * Casts rays against the physics world, solving boxes and wedges as sets of planes and leaving
 * other shapes to Bullet's own test. rayTest lets the broadphase find objects near the ray,
 * RayVisitor hands them to rayTestObject, which splits a compound into its children, and testShape
 * picks the method for a shape. Hits go into the caller's callback, whose m_closestHitFraction
 * limits what later tests may report. On the way from Bullet's test, relay callbacks add the
 * compound part or a mesh's surface normal.
 */
#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <array>

#include "platform/physics/TriangleMeshShape.h"

namespace engine {

namespace {
constexpr int kWedgeShapeTag = 0x57454447;  // in the shape's user index

struct Plane {
  btVector3 normal;  // outwards
  btScalar offset;   // inside: normal . p <= offset
};

// Faces of a box or wedge in its own frame; false for any other shape.
bool facesOf(const btCollisionShape& shape, std::array<Plane, 6>& faces, int& count) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    // Bullet stores a box shrunk by its margin, so the margin has to be added back to get the real
    // faces.
    const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    faces = {Plane{{1, 0, 0}, h.x()}, {{-1, 0, 0}, h.x()}, {{0, 1, 0}, h.y()},
             {{0, -1, 0}, h.y()}, {{0, 0, 1}, h.z()}, {{0, 0, -1}, h.z()}};
    count = 6;
    return true;
  }
  // A wedge reports the same Bullet shape type as any convex hull; only the tag makes the cast
  // below valid.
  if (shape.getUserIndex() == kWedgeShapeTag) {
    const btVector3 h = static_cast<const WedgeShape&>(shape).halfExtents();
    // The slope runs through the box's centre, from (-y, -z) to (+y, +z), so its plane offset is
    // 0.
    const btVector3 slope = btVector3(0, h.z(), -h.y()).normalized();
    // The sixth entry is filler: count keeps clip() from reading it.
    faces = {Plane{{1, 0, 0}, h.x()}, {{-1, 0, 0}, h.x()}, {{0, -1, 0}, h.y()}, {{0, 0, 1}, h.z()}, {slope, 0}, {}};
    count = 5;
    return true;
  }
  return false;
}

// Where a ray that starts outside first crosses into the shape, as a fraction of
// from..to. A ray that starts inside hits nothing, as with Bullet's own shapes.
bool clip(const std::array<Plane, 6>& faces, int count, const btVector3& from, const btVector3& to,
          btScalar& fraction, btVector3& normal) {
  const btVector3 d = to - from;
  // The ray is inside the shape between the last face it enters and the first it leaves. For a box
  // of half size 1 and a ray from z = -3 to z = 5, the -z face gives -2 / -8 = 0.25 and the +z
  // face 4 / 8 = 0.5, so the hit is at 0.25, where z = -1.
  btScalar enter = -1, leave = 1;
  bool startsOutside = false;
  normal = btVector3(0, 1, 0);
  for (int i = 0; i < count; ++i) {
    const Plane& f = faces[static_cast<size_t>(i)];
    const btScalar towards = f.normal.dot(d);
    const btScalar room = f.offset - f.normal.dot(from);  // negative: outside this face
    startsOutside = startsOutside || room < 0;
    // A ray parallel to a face never crosses it: outside it misses the whole shape, inside the
    // face sets no limit. This also keeps the division below from dividing by zero.
    if (towards == 0) {
      if (room < 0) return false;
      continue;
    }
    const btScalar t = room / towards;
    if (towards < 0) {
      if (t > enter) {
        enter = t;
        normal = f.normal;
      }
    } else {
      leave = std::min(leave, t);
    }
  }
  // A negative enter means the crossing lies behind the start; enter past leave means the ray left
  // one face before it got inside another.
  if (!startsOutside || enter < 0 || enter > leave) return false;
  fraction = enter;
  return true;
}

// Hands each hit on to another callback, keeping the two in step.
struct Relay : btCollisionWorld::RayResultCallback {
  explicit Relay(btCollisionWorld::RayResultCallback& outer) : outer_(outer) {
    // Bullet drops hits beyond the fraction of the callback it was given, which is this one, so it
    // must start from the outer value and be refreshed after each hit in pass().
    m_closestHitFraction = outer.m_closestHitFraction;
    m_collisionFilterGroup = outer.m_collisionFilterGroup;
    m_collisionFilterMask = outer.m_collisionFilterMask;
    m_flags = outer.m_flags;
  }
  btScalar pass(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    const btScalar result = outer_.addSingleResult(r, normalInWorldSpace);
    m_closestHitFraction = outer_.m_closestHitFraction;
    return result;
  }
  btCollisionWorld::RayResultCallback& outer_;
};

// Tells the callback which part of a compound the hit was on.
struct PartOf : Relay {
  PartOf(btCollisionWorld::RayResultCallback& outer, int part) : Relay(outer), part_(part) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // The child index travels in the triangle index field, where ClosestHit in PhysicsWorld.cpp
    // reads it. The info lives on the stack, so it is valid only during pass().
    btCollisionWorld::LocalShapeInfo info{-1, part_};
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    return pass(r, normalInWorldSpace);
  }
  int part_;
};

// Gives a hit on a triangle mesh the normal of the curved surface its faces stand for.
struct SurfaceOf : Relay {
  SurfaceOf(btCollisionWorld::RayResultCallback& outer, const TriangleMeshShape& mesh, const btTransform& pose,
            const btVector3& from, const btVector3& to)
      : Relay(outer), mesh_(mesh), pose_(pose), from_(from), to_(to) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_localShapeInfo && r.m_localShapeInfo->m_triangleIndex >= 0) {
      // surfaceNormal() takes a point in the mesh's frame, so the hit point is rebuilt from the
      // fraction and moved there.
      const btVector3 local = pose_.invXform(from_.lerp(to_, r.m_hitFraction));
      btVector3 normal = mesh_.surfaceNormal(r.m_localShapeInfo->m_triangleIndex, local);
      if (normalInWorldSpace) normal = pose_.getBasis() * normal;
      // The face's normal as reported faces the ray, whichever side it came from.
      r.m_hitNormalLocal = normal.dot(r.m_hitNormalLocal) < 0 ? -normal : normal;
    }
    return pass(r, normalInWorldSpace);
  }
  const TriangleMeshShape& mesh_;
  btTransform pose_;
  btVector3 from_, to_;
};

// Tests one shape at its world pose. A part of -1 means the shape is the object's own, not a
// compound's child, and then no part is reported.
void testShape(const btVector3& from, const btVector3& to, btCollisionObject* object, const btCollisionShape& shape,
               const btTransform& pose, int part, btCollisionWorld::RayResultCallback& result) {
  std::array<Plane, 6> faces;
  int count = 0;
  if (facesOf(shape, faces, count)) {
    // The pose only turns and moves, so a fraction found in the shape's frame holds in the world
    // too; only the normal has to be turned back.
    const btTransform toLocal = pose.inverse();
    btScalar fraction = 0;
    btVector3 normal;
    if (clip(faces, count, toLocal * from, toLocal * to, fraction, normal) && fraction < result.m_closestHitFraction) {
      btCollisionWorld::LocalShapeInfo info{-1, part};
      btCollisionWorld::LocalRayResult hit(object, part >= 0 ? &info : nullptr, pose.getBasis() * normal, fraction);
      result.addSingleResult(hit, true);
    }
    return;
  }
  const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  PartOf partOf(result, part);
  // A mesh hit passes through SurfaceOf first, then PartOf if there is a part, then the caller's
  // callback.
  btCollisionWorld::RayResultCallback& named = part < 0 ? result : partOf;
  if (TriangleMeshShape::is(shape)) {
    SurfaceOf surface(named, static_cast<const TriangleMeshShape&>(shape), pose, from, to);
    btCollisionWorld::rayTestSingle(a, b, object, &shape, pose, surface);
    return;
  }
  btCollisionWorld::rayTestSingle(a, b, object, &shape, pose, named);
}

// Fills in what the broadphase needs to walk its tree along the ray. The direction is a unit
// vector, so m_lambda_max is the ray's length; from and to must differ for it to exist. A zero
// component gets a huge inverse in place of a division by zero.
struct RayVisitor : btBroadphaseRayCallback {
  RayVisitor(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at the very start of the ray.
    if (result_.m_closestHitFraction == 0) return false;
    BulletWorld::rayTestObject(from_, to_, *static_cast<btCollisionObject*>(proxy->m_clientObject), result_);
    return true;
  }

  btVector3 from_, to_;
  btCollisionWorld::RayResultCallback& result_;
};
}  // namespace

WedgeShape::WedgeShape(const btVector3& h) : half_(h) {
  const btScalar x = h.x(), y = h.y(), z = h.z();
  const btVector3 corners[] = {{-x, -y, -z}, {x, -y, -z}, {-x, -y, z}, {x, -y, z}, {-x, y, z}, {x, y, z}};
  // The bounds are left stale while points are added and computed once after the last.
  for (const btVector3& p : corners) addPoint(p, false);
  recalcLocalAabb();
  setUserIndex(kWedgeShapeTag);
}

// The filter is asked once for the whole object, so the tests of its shapes don't ask again.
// Children are placed by the object's pose times their own, and their index becomes the part
// number.
void BulletWorld::rayTestObject(const btVector3& from, const btVector3& to, btCollisionObject& object,
                                RayResultCallback& result) {
  if (!result.needsCollision(object.getBroadphaseHandle())) return;
  const btCollisionShape& shape = *object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      testShape(from, to, &object, *compound.getChildShape(i), pose * compound.getChildTransform(i), i, result);
    }
  } else {
    testShape(from, to, &object, shape, pose, -1, result);
  }
}

void BulletWorld::rayTest(const btVector3& from, const btVector3& to, RayResultCallback& result) const {
  RayVisitor visitor(from, to, result);
  m_broadphasePairCache->rayTest(from, to, visitor);
}

}  // namespace engine
