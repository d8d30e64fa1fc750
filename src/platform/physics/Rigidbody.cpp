/*
 * Keeps one simulated body in step with its game object, whether or not a Bullet body exists for
 * it at the moment. While native_ is set, Bullet holds the velocities and the accessors go
 * straight to it; otherwise they use velocity_ and angularVelocity_, which release() fills and
 * build() hands to the next dynamic body. Around a step, prepareStep() feeds teleports, moves,
 * drag, gravity and collected forces in, and finishStep() writes the resulting pose back to the
 * transform. Bullet puts a body's origin at its centre of mass, so every pose crossing over is
 * shifted by centerOfMass.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

// The body points at one of the two shapes, so it is declared last and destroyed first. The child
// shapes inside the compound belong to their colliders.
struct Rigidbody::Native {
  btCompoundShape compound{false};
  btEmptyShape empty;
  std::unique_ptr<btRigidBody> body;
};

namespace {
// A fast car must not pass through a thin wall between two steps.
constexpr float kContinuousCollisionShare = 0.5f;

// True when the two sets share at least one axis, whereas frozen() asks for every axis given.
bool anyFrozen(RigidbodyConstraints set, RigidbodyConstraints axis) { return (set & axis) != RigidbodyConstraints::None; }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // Normally gone already: onDisable takes the body out of the world.
  if (auto* world = PhysicsWorld::find()) world->remove(*this);
  // Bullet's world holds a plain pointer to the body, so a body still in it must be taken out
  // before native_ frees it.
  if (native_ && world_) world_->removeRigidBody(native_->body.get());
}

// ---------------------------------------------------------------- state

Vec3 Rigidbody::velocity() const { return native_ ? fromBullet(native_->body->getLinearVelocity()) : velocity_; }
Vec3 Rigidbody::angularVelocity() const {
  return native_ ? fromBullet(native_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
  if (native_) {
    native_->body->setLinearVelocity(toBullet(v));
  } else {
    velocity_ = v;
  }
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (native_) {
    native_->body->setAngularVelocity(toBullet(w));
  } else {
    angularVelocity_ = w;
  }
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

Vec3 Rigidbody::worldCenterOfMass() const {
  return native_ ? fromBullet(native_->body->getCenterOfMassPosition()) : transform().transformPoint(centerOfMass);
}

// Adds the spin's share, angular velocity cross arm: a spin of (0, 2, 0) at an arm of (3, 0, 0)
// adds (0, 0, -6).
Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
  return velocity() + cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// Only stored here and used up by the next prepareStep(), so the last call before a step wins.
void Rigidbody::movePosition(Vec3 p) { movePosition_ = p; }
void Rigidbody::moveRotation(Quat q) { moveRotation_ = q.normalized(); }

// Force and Acceleration gather in force_ until the next step, while Impulse and VelocityChange
// alter the velocity at once. With mass 2, an acceleration of 3 is stored as a force of 6, and an
// impulse of 10 adds 5 to the velocity.
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass; break;
    case ForceMode::Impulse: setVelocity(velocity() + force / (mass > 0 ? mass : 1)); break;
    case ForceMode::VelocityChange: setVelocity(velocity() + force); break;
  }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  // Turns an angular acceleration into a torque using the world inertia, recovered by inverting
  // Bullet's inverse tensor. With no Bullet body there is no tensor yet, and the mass stands in
  // for it.
  auto throughInertia = [&](Vec3 t) {
    if (!native_) return t * mass;
    return fromBullet(native_->body->getInvInertiaTensorWorld().inverse() * toBullet(t));
  };
  auto byInverseInertia = [&](Vec3 t) {
    if (!native_) return t / (mass > 0 ? mass : 1);
    return fromBullet(native_->body->getInvInertiaTensorWorld() * toBullet(t));
  };
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: torque_ += throughInertia(torque); break;
    case ForceMode::Impulse: setAngularVelocity(angularVelocity() + byInverseInertia(torque)); break;
    case ForceMode::VelocityChange: setAngularVelocity(angularVelocity() + torque); break;
  }
}

// The same push also turns the body by arm cross force: (0, 0, 10) applied 2 along x from the
// centre of mass gives a torque of (0, -20, 0).
void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  addForce(force, mode);
  addTorque(cross(worldPoint - worldCenterOfMass(), force), mode);
}

btRigidBody* Rigidbody::native() {
  PhysicsWorld* world = PhysicsWorld::find();
  if (!world || !isActiveAndEnabled()) return nullptr;
  // This call may create native_, so the null check has to come after it.
  world->native();
  if (!native_) return nullptr;
  syncFromTransform();
  return native_->body.get();
}

void Rigidbody::onEnable() {
  if (auto* world = PhysicsWorld::find()) world->add(*this);
}

void Rigidbody::onDisable() {
  if (auto* world = PhysicsWorld::find()) world->remove(*this);
}

void Rigidbody::describe(Json& out) const {
  Vec3 v = velocity();
  out["velocity"] = {v.x, v.y, v.z};
  out["drag"] = drag;
  out["isKinematic"] = isKinematic;
  out["constraints"] = static_cast<int>(constraints);
}

// ---------------------------------------------------------------- the Bullet body

bool Rigidbody::needsRebuild() const {
  // These settings are public fields without setters, so a change shows only by comparing them
  // with the values last built in. Drag, gravity and constraints are left out because
  // prepareStep() reads them each step.
  return shapeDirty_ || !native_ || mass != builtMass_ || isKinematic != builtKinematic_ ||
         !(centerOfMass == builtCenterOfMass_);
}

// Unlike native(), this neither builds what is pending nor applies a teleport.
btRigidBody* Rigidbody::bodyInWorld() const { return native_ ? native_->body.get() : nullptr; }

void Rigidbody::build(btDiscreteDynamicsWorld& world) {
  // Saves the old body's velocities for the new one, and destroys the old compound before the loop
  // below replaces the shapes it points at.
  release(world_);
  native_ = std::make_unique<Native>();
  const Quat rotation = transform().rotation();
  const Vec3 com = transform().transformPoint(centerOfMass);
  const Quat toLocal = rotation.inverse();
  float friction = 0.5f, bounciness = 0;
  for (Collider* c : colliders_) {
    if (c->isTrigger) continue;
    if (native_->compound.getNumChildShapes() == 0) {  // the first collider sets the surface
      friction = c->friction;
      bounciness = c->bounciness;
    }
    c->shape_ = c->makeShape();
    c->builtSize_ = c->worldSize();
    c->shape_->setUserPointer(c);
    // Child poses are relative to the centre of mass. With centerOfMass (0, -0.5, 0), no rotation
    // and unit scale, a collider centred on the object sits at (0, 0.5, 0).
    native_->compound.addChildShape(toBullet(toLocal * (c->worldCenter() - com), toLocal * c->worldRotation()),
                                    c->shape_.get());
  }
  const bool solid = native_->compound.getNumChildShapes() > 0;
  btCollisionShape* shape = solid ? static_cast<btCollisionShape*>(&native_->compound) : &native_->empty;
  // Bullet takes zero mass to mean immovable, so a dynamic body gets at least a tiny one.
  const float bodyMass = isKinematic ? 0.0f : std::max(mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!isKinematic) {
    if (solid) {
      native_->compound.calculateLocalInertia(bodyMass, inertia);
    } else {
      // The empty shape offers no inertia, so this uses that of a solid ball of radius 1: mass 10
      // gives 4 about each axis.
      inertia = btVector3(1, 1, 1) * (0.4f * bodyMass);
    }
  }
  native_->body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(bodyMass, nullptr, shape, inertia));
  btRigidBody& body = *native_->body;
  body.setUserPointer(this);
  body.setUserIndex(kPhysicsBodyTag);
  body.setWorldTransform(toBullet(com, rotation));
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.setFriction(friction);
  body.setRestitution(bounciness);
  // prepareStep() applies drag itself; damping here would slow the body twice.
  body.setDamping(0, 0);
  // The body never falls asleep, so velocities and forces set from code act without waking it
  // first.
  body.setActivationState(DISABLE_DEACTIVATION);
  // Without this flag addRigidBody() would overwrite the body's gravity with the world's;
  // prepareStep() sets it from useGravity instead.
  int flags = body.getFlags() | BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(flags);
  if (isKinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    body.setLinearVelocity(toBullet(velocity_));
    body.setAngularVelocity(toBullet(angularVelocity_));
    if (solid) {
      btVector3 center;
      btScalar radius;
      native_->compound.getBoundingSphere(center, radius);
      // A bounding radius of 2 gives a threshold of 1 and a swept sphere of 0.5, so at a step of
      // 0.02 s the sweep starts above 50 units per second.
      body.setCcdMotionThreshold(radius * kContinuousCollisionShare);
      body.setCcdSweptSphereRadius(radius * kContinuousCollisionShare * 0.5f);
    }
  }
  if (!solid) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  world.addRigidBody(&body);
  world_ = &world;
  // The complement differs from the set on all six axes (None becomes FreezeAll), so prepareStep()
  // is bound to see a change and set the new body's factors.
  appliedConstraints_ = ~constraints;  // re-applied before the next step
  syncedVersion_ = transform().version();
  shapeDirty_ = false;
  builtMass_ = mass;
  builtKinematic_ = isKinematic;
  builtCenterOfMass_ = centerOfMass;
  ++generation_;
}

void Rigidbody::release(btDiscreteDynamicsWorld* world) {
  if (!native_) return;
  velocity_ = fromBullet(native_->body->getLinearVelocity());
  angularVelocity_ = fromBullet(native_->body->getAngularVelocity());
  if (world) world->removeRigidBody(native_->body.get());
  native_.reset();
  world_ = nullptr;
}

// A transform moved by code (a respawn, a teleport) puts the body there.
void Rigidbody::syncFromTransform() {
  // finishStep() records the version after its own write, so a different number means other code
  // moved the transform.
  if (!native_ || transform().version() == syncedVersion_) return;
  btRigidBody& body = *native_->body;
  btTransform pose = toBullet(transform().transformPoint(centerOfMass), transform().rotation());
  body.setWorldTransform(pose);
  // Moving the earlier pose along too keeps a kinematic body from turning the jump into a
  // velocity.
  body.setInterpolationWorldTransform(pose);
  syncedVersion_ = transform().version();
  // The held pose must follow the teleport, or finishStep() would pull the body back to the old
  // place.
  if (appliedConstraints_ != RigidbodyConstraints::None) {
    frozenPosition_ = fromBullet(pose.getOrigin());
    frozenRotation_ = fromBullet(pose.getRotation());
  }
}

// Zeroes the frozen components. Given a vector of ones, it yields the per-axis factors Bullet
// expects.
Vec3 Rigidbody::maskLinear(Vec3 v) const {
  using C = RigidbodyConstraints;
  return {anyFrozen(constraints, C::FreezePositionX) ? 0 : v.x, anyFrozen(constraints, C::FreezePositionY) ? 0 : v.y,
          anyFrozen(constraints, C::FreezePositionZ) ? 0 : v.z};
}

Vec3 Rigidbody::maskAngular(Vec3 w) const {
  using C = RigidbodyConstraints;
  return {anyFrozen(constraints, C::FreezeRotationX) ? 0 : w.x, anyFrozen(constraints, C::FreezeRotationY) ? 0 : w.y,
          anyFrozen(constraints, C::FreezeRotationZ) ? 0 : w.z};
}

// Needs an existing native_. Teleports come first so that an explicit move requested for the same
// step overrides them.
void Rigidbody::prepareStep(float dt) {
  btRigidBody& body = *native_->body;
  syncFromTransform();
  if (movePosition_ || moveRotation_) {
    btTransform target = body.getWorldTransform();
    const Quat rotation = moveRotation_.value_or(fromBullet(target.getRotation()));
    // A requested position is the object's origin: moving to (0, 3, 0) unrotated, with scale 2 and
    // centerOfMass (0, -0.5, 0), puts Bullet's origin at (0, 2, 0). With only a rotation
    // requested, the body turns about its centre of mass.
    const Vec3 origin = movePosition_ ? *movePosition_ + rotation * scale(transform().lossyScale(), centerOfMass)
                                      : fromBullet(target.getOrigin());
    target = toBullet(origin, rotation);
    body.setWorldTransform(target);
    // A kinematic body keeps its last pose as the start of the move, so Bullet
    // gives it the velocity that pushes whatever is in the way.
    if (!isKinematic) body.setInterpolationWorldTransform(target);
    if (constraints != RigidbodyConstraints::None) {
      frozenPosition_ = fromBullet(target.getOrigin());
      frozenRotation_ = fromBullet(target.getRotation());
    }
    movePosition_.reset();
    moveRotation_.reset();
  }
  if (isKinematic) return;

  if (constraints != appliedConstraints_) {
    appliedConstraints_ = constraints;
    body.setLinearFactor(toBullet(maskLinear(Vec3::one())));
    body.setAngularFactor(toBullet(maskAngular(Vec3::one())));
    // A changed set of constraints holds the body where it is at this moment.
    frozenPosition_ = fromBullet(body.getWorldTransform().getOrigin());
    frozenRotation_ = fromBullet(body.getWorldTransform().getRotation());
  }
  // Dividing keeps heavy drag stable: at a step of 0.02 and drag 50 the speed halves, and larger
  // values slow it further without reversing it.
  const Vec3 v = maskLinear(fromBullet(body.getLinearVelocity())) / (1.0f + dt * drag);
  const Vec3 w = maskAngular(fromBullet(body.getAngularVelocity())) / (1.0f + dt * angularDrag);
  body.setLinearVelocity(toBullet(v));
  body.setAngularVelocity(toBullet(w));
  body.setGravity(btVector3(0, useGravity ? PhysicsWorld::kGravity : 0.0f, 0));
  if (!(force_ == Vec3{})) body.applyCentralForce(toBullet(force_));
  if (!(torque_ == Vec3{})) body.applyTorque(toBullet(torque_));
  // Cleared once handed over, so a lasting push has to be added again for each step.
  force_ = torque_ = Vec3{};
}

void Rigidbody::finishStep() {
  btRigidBody& body = *native_->body;
  btTransform pose = body.getWorldTransform();
  if (!isKinematic && constraints != RigidbodyConstraints::None) {
    body.setLinearVelocity(toBullet(maskLinear(fromBullet(body.getLinearVelocity()))));
    body.setAngularVelocity(toBullet(maskAngular(fromBullet(body.getAngularVelocity()))));
    // Frozen coordinates return to the held pose, so small solver errors cannot add up to drift.
    // Rotation is restored only when all three of its axes are frozen.
    btVector3 origin = pose.getOrigin();
    if (anyFrozen(constraints, RigidbodyConstraints::FreezePositionX)) origin.setX(frozenPosition_.x);
    if (anyFrozen(constraints, RigidbodyConstraints::FreezePositionY)) origin.setY(frozenPosition_.y);
    if (anyFrozen(constraints, RigidbodyConstraints::FreezePositionZ)) origin.setZ(frozenPosition_.z);
    pose.setOrigin(origin);
    // Re-deriving the rotation from Bullet's matrix every step would let a frozen body creep.
    if (frozen(constraints, RigidbodyConstraints::FreezeRotation)) pose.setRotation(toBullet(frozenRotation_));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
  }
  const Quat rotation = fromBullet(pose.getRotation());
  transform().setRotation(rotation);
  // Undoes the shift made in prepareStep(): (0, 2, 0) minus (0, -1, 0) gives the object's origin
  // (0, 3, 0).
  transform().setPosition(fromBullet(pose.getOrigin()) - rotation * scale(transform().lossyScale(), centerOfMass));
  // Without this the next step would mistake this write for a teleport.
  syncedVersion_ = transform().version();
}

}  // namespace engine
