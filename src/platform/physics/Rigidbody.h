#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/RigidbodyConstraints.h"

class btRigidBody;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body. Its shape is every enabled, non-trigger collider on its object
// and on children that have no body of their own. It exists in the physics world
// only while its object is active in hierarchy; after every step its pose is
// written to the transform, and a transform moved by code puts the body there
// before the next step (keeping its velocity).
class Rigidbody : public Component {
 public:
  float mass = 1;
  // Linear drag: every step the velocity is divided by 1 + step * drag, so with
  // 1.0 a coasting body keeps about 37% of its speed after a second; 0 is none.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  Vec3 centerOfMass{};  // in the object's local frame; a car keeps it low

  Rigidbody();
  ~Rigidbody() override;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(Vec3 w);
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  // Velocity of a point fixed to the body.
  Vec3 pointVelocity(Vec3 worldPoint) const;

  // The body is put at the pose before the next step: a kinematic body moves there
  // (pushing what it meets), a dynamic one is placed there keeping its velocity.
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

  const std::vector<Collider*>& colliders() const { return colliders_; }
  // Bullet's body while this one is in the world, else nullptr. Builds pending
  // physics objects and applies a pending teleport first, so what it returns is current.
  btRigidBody* native();
  // Changes every time the Bullet body is created or reconfigured (new shape,
  // mass, centre of mass): whatever holds on to native() rebuilds when it changes.
  std::uint64_t nativeGeneration() const { return generation_; }

  void onEnable() override;
  void onDisable() override;
  void describe(Json& out) const override;

 private:
  friend class PhysicsWorld;
  struct Native;

  // Used by PhysicsWorld.
  void build(btDiscreteDynamicsWorld& world);
  void release(btDiscreteDynamicsWorld* world);
  void syncFromTransform();
  void prepareStep(float dt);
  void finishStep();
  bool needsRebuild() const;
  btRigidBody* bodyInWorld() const;
  Vec3 maskLinear(Vec3 v) const;
  Vec3 maskAngular(Vec3 w) const;

  std::unique_ptr<Native> native_;
  btDiscreteDynamicsWorld* world_ = nullptr;
  std::vector<Collider*> colliders_;
  bool shapeDirty_ = true;
  std::uint64_t generation_ = 0;
  unsigned syncedVersion_ = 0;

  // Kept while the body is out of the world, and the settings the Bullet body was built with.
  Vec3 velocity_{}, angularVelocity_{};
  Vec3 force_{}, torque_{};
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  float builtMass_ = 0;
  bool builtKinematic_ = false;
  Vec3 builtCenterOfMass_{};
  RigidbodyConstraints appliedConstraints_ = RigidbodyConstraints::None;
  Vec3 frozenPosition_{};
  Quat frozenRotation_{};
};

}  // namespace engine
