#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/MeshShape.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/TriangleMesh.h"

class btCollisionShape;
class btRigidBody;

namespace engine {

class Rigidbody;
class PhysicsWorld;

// A solid or trigger volume on an object. A collider belongs to the body on its
// object or nearest parent; without one it is static course geometry. Triggers
// are not solid: they report, once per entry, every other collider that starts
// overlapping them (see PhysicsWorld). Disabling the component takes it out of
// the world.
class Collider : public Component {
 public:
  bool isTrigger = false;  // set before the collider is first enabled
  Vec3 center{};  // in the object's local frame, before its scale
  float friction = 0.6f;
  float bounciness = 0;

  ~Collider() override;

  virtual MeshShape shapeKind() const = 0;
  virtual Vec3 localSize() const = 0;
  // The triangles of a static collider shaped by a mesh, else nullptr.
  virtual const TriangleMesh* triangles() const { return nullptr; }

  // The body this collider moves with, or nullptr for a static one.
  Rigidbody* attachedRigidbody() const;
  const std::string& tag() const;
  // Size in world units (object scale applied) and the world pose of its centre.
  Vec3 worldSize() const;
  Vec3 worldCenter() const;
  Quat worldRotation() const;
  // The collider's bounds as a world box; triggers are tested with these.
  OrientedBox worldBox() const;

  void onEnable() override;
  void onDisable() override;
  void describe(Json& out) const override {
    out["enabled"] = enabled();
    out["isTrigger"] = isTrigger;
  }

 protected:
  Collider();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend class TriggerContacts;

  std::unique_ptr<btCollisionShape> makeShape() const;

  std::uint64_t id_ = 0;  // 0 while not registered with the world
  Rigidbody* owner_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btRigidBody> staticBody_;
  unsigned syncedVersion_ = 0;
  Vec3 builtSize_{};
};

}  // namespace engine
