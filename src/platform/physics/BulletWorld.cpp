#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <array>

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
    const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    faces = {Plane{{1, 0, 0}, h.x()}, {{-1, 0, 0}, h.x()}, {{0, 1, 0}, h.y()},
             {{0, -1, 0}, h.y()}, {{0, 0, 1}, h.z()}, {{0, 0, -1}, h.z()}};
    count = 6;
    return true;
  }
  if (shape.getUserIndex() == kWedgeShapeTag) {
    const btVector3 h = static_cast<const WedgeShape&>(shape).halfExtents();
    const btVector3 slope = btVector3(0, h.z(), -h.y()).normalized();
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
  btScalar enter = -1, leave = 1;
  bool startsOutside = false;
  normal = btVector3(0, 1, 0);
  for (int i = 0; i < count; ++i) {
    const Plane& f = faces[static_cast<size_t>(i)];
    const btScalar towards = f.normal.dot(d);
    const btScalar room = f.offset - f.normal.dot(from);  // negative: outside this face
    startsOutside = startsOutside || room < 0;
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
  if (!startsOutside || enter < 0 || enter > leave) return false;
  fraction = enter;
  return true;
}

// Tells the callback which part of a compound the hit was on.
struct PartOf : btCollisionWorld::RayResultCallback {
  PartOf(btCollisionWorld::RayResultCallback& outer, int part) : outer_(outer), part_(part) {
    m_closestHitFraction = outer.m_closestHitFraction;
    m_collisionFilterGroup = outer.m_collisionFilterGroup;
    m_collisionFilterMask = outer.m_collisionFilterMask;
    m_flags = outer.m_flags;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info{-1, part_};
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar result = outer_.addSingleResult(r, normalInWorldSpace);
    m_closestHitFraction = outer_.m_closestHitFraction;
    return result;
  }
  btCollisionWorld::RayResultCallback& outer_;
  int part_;
};

void testShape(const btVector3& from, const btVector3& to, btCollisionObject* object, const btCollisionShape& shape,
               const btTransform& pose, int part, btCollisionWorld::RayResultCallback& result) {
  std::array<Plane, 6> faces;
  int count = 0;
  if (facesOf(shape, faces, count)) {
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
  if (part < 0) {
    btCollisionWorld::rayTestSingle(a, b, object, &shape, pose, result);
    return;
  }
  PartOf partOf(result, part);
  btCollisionWorld::rayTestSingle(a, b, object, &shape, pose, partOf);
}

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
    if (result_.m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape& shape = *object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape.isCompound()) {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        testShape(from_, to_, object, *compound.getChildShape(i), pose * compound.getChildTransform(i), i, result_);
      }
    } else {
      testShape(from_, to_, object, shape, pose, -1, result_);
    }
    return true;
  }

  btVector3 from_, to_;
  btCollisionWorld::RayResultCallback& result_;
};
}  // namespace

WedgeShape::WedgeShape(const btVector3& h) : half_(h) {
  const btScalar x = h.x(), y = h.y(), z = h.z();
  const btVector3 corners[] = {{-x, -y, -z}, {x, -y, -z}, {-x, -y, z}, {x, -y, z}, {-x, y, z}, {x, y, z}};
  for (const btVector3& p : corners) addPoint(p, false);
  recalcLocalAabb();
  setUserIndex(kWedgeShapeTag);
}

void BulletWorld::rayTest(const btVector3& from, const btVector3& to, RayResultCallback& result) const {
  RayVisitor visitor(from, to, result);
  m_broadphasePairCache->rayTest(from, to, visitor);
}

}  // namespace engine
