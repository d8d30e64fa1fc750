#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/TriggerContacts.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Engine;
class Rigidbody;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body hit, nullptr for static geometry
};

// The physics of the running scene, on Bullet. The engine calls physicsStep after
// every fixedUpdate pass (0.02 s); a step moves the bodies, writes their poses to
// the transforms and then tells triggers about colliders that entered them.
//
// Each scene load gets a fresh Bullet world (so does a world that ran empty): a
// used world remembers contacts and solver state, and replaying a level in it
// would not give the same run twice. Bodies and colliders join the world when
// their object becomes active and leave it when it goes inactive, so inactive
// courses cost nothing.
class PhysicsWorld : public EngineSystem {
 public:
  static constexpr float kGravity = -9.81f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;

  // The current engine's world; throws std::logic_error if it has none.
  static PhysicsWorld& current();
  static PhysicsWorld* find();  // nullptr when the current engine has none
  // Adds a world to the engine unless it has one.
  static PhysicsWorld& install(Engine& engine);

  // The nearest solid collider along the ray; triggers are never hit. `ignore`
  // skips one body (the camera looking past its own car, say).
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               const Rigidbody* ignore = nullptr);
  // Many short rays at once, each from one point to another (the steps a frame's
  // particles took): what a ray hits is what raycast would find, but the world is
  // brought up to date and searched for what lies near them once for all of them.
  // hits[i] tells about segments[i].
  struct Segment {
    Vec3 from, to;
  };
  void raycastSegments(const std::vector<Segment>& segments, std::vector<std::optional<RaycastHit>>& hits);

  // Bullet's world, with every pending body and collider built into it.
  btDiscreteDynamicsWorld& native();
  // Bumped whenever a fresh Bullet world replaces the old one.
  std::uint64_t generation() const { return generation_; }
  std::uint64_t stepCount() const { return steps_; }
  // Bullet objects in the world: bodies plus static colliders.
  int nativeObjectCount();

  void physicsStep(float dt) override;
  void sceneUnloading() override;
  void sceneLoaded() override;

  // Called by bodies and colliders as their objects come and go.
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  void add(Collider& collider);
  void remove(Collider& collider);

 private:
  struct Bullet;

  void build();
  void freshWorld();
  void resolveOwners();
  void buildCollider(Collider& collider);
  void releaseCollider(Collider& collider);
  void refreshStatics();
  void deliverTriggerEntries();
  Collider* registered(std::uint64_t id) const;

  std::unique_ptr<Bullet> bullet_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  TriggerContacts triggers_;
  bool freshWorldPending_ = true;
  bool ownersDirty_ = false;
  bool collidersPending_ = false;
  std::uint64_t generation_ = 0;
  std::uint64_t steps_ = 0;
  std::uint64_t nextColliderId_ = 1;
};

}  // namespace engine
