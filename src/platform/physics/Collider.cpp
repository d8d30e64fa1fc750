#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {
// Course pieces meet edge to edge; a thin margin keeps a ramp's surface where it is drawn.
constexpr float kHullMargin = 0.02f;

Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const { return owner_; }
const std::string& Collider::tag() const { return gameObject().tag; }

Vec3 Collider::worldSize() const { return absolute(scale(localSize(), transform().lossyScale())); }
Vec3 Collider::worldCenter() const { return transform().transformPoint(center); }
Quat Collider::worldRotation() const { return transform().rotation(); }

OrientedBox Collider::worldBox() const { return {worldCenter(), worldRotation(), worldSize() * 0.5f}; }

void Collider::onEnable() {
  if (auto* world = PhysicsWorld::find()) world->add(*this);
}

void Collider::onDisable() {
  if (auto* world = PhysicsWorld::find()) world->remove(*this);
}

std::unique_ptr<btCollisionShape> Collider::makeShape() const {
  const Vec3 size = worldSize();
  const btVector3 half = toBullet(size * 0.5f);
  switch (shapeKind()) {
    case MeshShape::Wedge: {
      auto hull = std::make_unique<btConvexHullShape>();
      const float x = half.x(), y = half.y(), z = half.z();
      const btVector3 corners[] = {{-x, -y, -z}, {x, -y, -z}, {-x, -y, z}, {x, -y, z}, {-x, y, z}, {x, y, z}};
      for (const btVector3& p : corners) hull->addPoint(p, false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
    case MeshShape::Cylinder: return std::make_unique<btCylinderShapeX>(half);
    case MeshShape::Sphere: return std::make_unique<btSphereShape>(half.x());
    case MeshShape::Box: break;
  }
  return std::make_unique<btBoxShape>(half);
}

}  // namespace engine
