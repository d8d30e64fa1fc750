/*
 * Turns a collider's settings and its object's transform into world-space measures and a Bullet
 * shape. Enabling and disabling only register it with PhysicsWorld, which later calls makeShape()
 * for static colliders and keeps the result and the owning body in the collider's private fields.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriangleMeshShape.h"

namespace engine {

namespace {
// Course pieces meet edge to edge; a thin margin keeps a ramp's surface where it is drawn.
constexpr float kHullMargin = 0.02f;

Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

// Defined here because the header only declares the Bullet types that the unique_ptr members must
// be able to delete.
Collider::Collider() = default;
Collider::~Collider() {
  // Normally gone already: onDisable takes the collider out of the world.
  if (auto* world = PhysicsWorld::find()) world->remove(*this);
}

// Set when the world resolves owners, so it stays null between enabling and the next build.
Rigidbody* Collider::attachedRigidbody() const { return owner_; }
const std::string& Collider::tag() const { return gameObject().tag; }

// A mirrored object has a negative scale, but a size must not be: 2 scaled by -3 gives 6.
Vec3 Collider::worldSize() const { return absolute(scale(localSize(), transform().lossyScale())); }
Vec3 Collider::worldCenter() const { return transform().transformPoint(center); }
Quat Collider::worldRotation() const { return transform().rotation(); }

OrientedBox Collider::worldBox() const { return {worldCenter(), worldRotation(), worldSize() * 0.5f}; }

void Collider::onEnable() {
  if (auto* world = PhysicsWorld::find()) world->add(*this);
}

void Collider::onDisable() {
  // Removal clears the collider's id. Enabling it again gives a new one, so triggers treat it as a
  // newcomer.
  if (auto* world = PhysicsWorld::find()) world->remove(*this);
}

namespace {
std::unique_ptr<btCollisionShape> meshShape(const TriangleMesh& mesh, Vec3 scaleBy) {
  auto triangles = std::make_unique<btTriangleMesh>(true, false);
  auto at = [&](std::uint32_t i) { return toBullet(scale(mesh.positions[i], scaleBy)); };
  // Leftover indices that make no full triangle are ignored: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    triangles->addTriangle(at(mesh.indices[i]), at(mesh.indices[i + 1]), at(mesh.indices[i + 2]), false);
  }
  // Bullet's mesh shape refers to the triangles without copying them, so the shape takes
  // ownership.
  return std::make_unique<TriangleMeshShape>(std::move(triangles));
}
}  // namespace

std::unique_ptr<btCollisionShape> Collider::makeShape() const {
  // The mesh takes the signed scale, so a mirrored object gets a mirrored mesh.
  if (const TriangleMesh* mesh = triangles(); mesh && !mesh->indices.empty()) return meshShape(*mesh, transform().lossyScale());
  const Vec3 size = worldSize();
  const btVector3 half = toBullet(size * 0.5f);
  switch (shapeKind()) {
    case MeshShape::Wedge: {
      auto wedge = std::make_unique<WedgeShape>(half);
      wedge->setMargin(kHullMargin);
      return wedge;
    }
    case MeshShape::Cylinder: return std::make_unique<btCylinderShapeX>(half);
    // The radius comes from the x size alone.
    case MeshShape::Sphere: return std::make_unique<btSphereShape>(half.x());
    case MeshShape::Box: break;
  }
  auto box = std::make_unique<btBoxShape>(half);
  // Bullet keeps its margin inside a box: a thin plate needs a thinner one.
  const float thinnest = std::min({half.x(), half.y(), half.z()});
  // A half thickness of 0.05 under a margin of 0.04 gets 0.025; the floor keeps the margin above
  // zero.
  if (thinnest < 2 * box->getMargin()) box->setMargin(std::max(thinnest * 0.5f, 0.001f));
  return box;
}

}  // namespace engine
