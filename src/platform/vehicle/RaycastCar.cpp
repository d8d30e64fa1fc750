#include "platform/vehicle/RaycastCar.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleWheel.h"

namespace engine {

namespace {
// Wheel rays start inside the car's own box: they must not hit it.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct NotSelf : btCollisionWorld::ClosestRayResultCallback {
      NotSelf(const btVector3& a, const btVector3& b, const btCollisionObject* self)
          : ClosestRayResultCallback(a, b), self_(self) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject* self_;
    } ray(from, to, &chassis_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit() || !ray.m_collisionObject->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

// A plain spring runs out of travel under a few times the car's weight (the
// foot or top of a loop taken fast, a hard landing) and lets the body down onto
// the road, where it scrapes and catches. Near the end of its travel each
// spring meets a bump stop, stiffening with the square of how far it is pressed
// in, that carries such loads on the wheels; short of it the springs are as
// they were. Its push counts as the wheel's load, so the tyre grips with it:
// Bullet works out tyre grip after the springs have pushed, and that is where
// it comes in.
class BumpStopVehicle : public btRaycastVehicle {
 public:
  BumpStopVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
                  const RaycastCar::Suspension& suspension)
      : btRaycastVehicle(tuning, chassis, raycaster), suspension_(suspension) {}

  void updateFriction(btScalar timeStep) override {
    pushBumpStops(timeStep);
    btRaycastVehicle::updateFriction(timeStep);
  }

 private:
  void pushBumpStops(btScalar dt) {
    btRigidBody* chassis = getRigidBody();
    const float depth = suspension_.travel * suspension_.bumpStopShare;
    if (depth <= 0 || chassis->getInvMass() <= 0) return;
    const float from = suspension_.travel - depth;
    const float mass = 1 / chassis->getInvMass();
    const float strongest = suspension_.bumpStopGain * suspension_.stiffness * suspension_.travel;
    for (int i = 0; i < getNumWheels(); ++i) {
      btWheelInfo& wheel = getWheelInfo(i);
      const btWheelInfo::RaycastInfo& ray = wheel.m_raycastInfo;
      const float into = suspension_.restLength - ray.m_suspensionLength - from;
      if (!ray.m_isInContact || into <= 0) continue;
      const float share = std::min(into / depth, 1.0f);
      // The wheel's closing speed is negative, as Bullet's own dampers take it.
      const float perMass = strongest * share * share - suspension_.bumpStopDamping * share * wheel.m_suspensionRelativeVelocity;
      const float force = std::clamp(perMass * mass, 0.0f, suspension_.maxForce);
      wheel.m_wheelsSuspensionForce += force;
      chassis->applyImpulse(ray.m_contactNormalWS * (force * dt), ray.m_contactPointWS - chassis->getCenterOfMassPosition());
    }
  }

  const RaycastCar::Suspension& suspension_;
};

}  // namespace

RaycastCar::RaycastCar() = default;
RaycastCar::~RaycastCar() = default;

bool RaycastCar::ready(Rigidbody& body, const std::vector<VehicleWheel*>& wheels, const Suspension& suspension) {
  btRigidBody* chassis = body.native();
  PhysicsWorld* world = PhysicsWorld::find();
  if (!chassis || !world || wheels.empty()) {
    drop();
    return false;
  }
  suspension_ = suspension;
  if (!vehicle_ || chassis != chassis_ || body.nativeGeneration() != bodyGeneration_ ||
      world->generation() != worldGeneration_) {
    build(body, wheels);
  }
  return true;
}

void RaycastCar::drop() {
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
}

void RaycastCar::build(Rigidbody& body, const std::vector<VehicleWheel*>& wheels) {
  drop();
  PhysicsWorld& world = PhysicsWorld::current();
  chassis_ = body.native();
  bodyGeneration_ = body.nativeGeneration();
  worldGeneration_ = world.generation();
  raycaster_ = std::make_unique<WheelRaycaster>(world.native(), *chassis_);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<BumpStopVehicle>(tuning, chassis_, raycaster_.get(), suspension_);
  vehicle_->setCoordinateSystem(0, 1, 2);
  powered_.clear();
  const Vec3 com = body.centerOfMass;
  for (VehicleWheel* w : wheels) {
    const Vec3 connection = w->mountPosition + Vec3::up() * suspension_.restLength - com;
    // Bullet's forward is up x axle: with +z forward and y up the axle points to -x.
    btWheelInfo& info = vehicle_->addWheel(toBullet(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           suspension_.restLength, w->radius, tuning, w->steered);
    info.m_suspensionStiffness = suspension_.stiffness;
    info.m_wheelsDampingCompression = suspension_.compressionDamping;
    info.m_wheelsDampingRelaxation = suspension_.reboundDamping;
    info.m_maxSuspensionTravelCm = suspension_.travel * 100;
    info.m_maxSuspensionForce = suspension_.maxForce;
    info.m_frictionSlip = suspension_.grip;
    info.m_rollInfluence = suspension_.rollInfluence;
    powered_.push_back(w->powered);
  }
  vehicle_->resetSuspension();
}

void RaycastCar::step(const Controls& controls, float dt) {
  if (!vehicle_) return;
  const int wheels = vehicle_->getNumWheels();
  const int drivenCount = static_cast<int>(std::count(powered_.begin(), powered_.end(), true));
  const float steer = controls.steerDegrees / kRadToDeg;
  for (int i = 0; i < wheels; ++i) {
    btWheelInfo& info = vehicle_->getWheelInfo(i);
    const bool driven = powered_[static_cast<size_t>(i)] && drivenCount > 0;
    // Bullet ignores a wheel's brake while it has engine force on it.
    vehicle_->applyEngineForce(driven ? controls.engineForce / drivenCount : 0.0f, i);
    vehicle_->setBrake(controls.brakeForce / wheels * dt, i);
    vehicle_->setSteeringValue(info.m_bIsFrontWheel ? steer : 0.0f, i);
    info.m_frictionSlip = suspension_.grip;
  }
  vehicle_->updateVehicle(dt);
}

void RaycastCar::reportWheels(const std::vector<VehicleWheel*>& wheels) const {
  if (!vehicle_) return;
  const int count = std::min(static_cast<int>(wheels.size()), vehicle_->getNumWheels());
  for (int i = 0; i < count; ++i) {
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    VehicleWheel& w = *wheels[static_cast<size_t>(i)];
    w.grounded = info.m_raycastInfo.m_isInContact;
    w.spinDegrees = std::fmod(info.m_rotation * kRadToDeg, 360.0f);
    w.steerDegrees = info.m_steering * kRadToDeg;
    w.suspensionCompression = suspension_.restLength - info.m_raycastInfo.m_suspensionLength;
    w.slip = w.grounded ? std::clamp(1.0f - info.m_skidInfo, 0.0f, 1.0f) : 0.0f;
    w.contactPoint = fromBullet(info.m_raycastInfo.m_contactPointWS);
  }
}

float RaycastCar::suspensionLength(int wheel) const {
  if (!vehicle_ || wheel < 0 || wheel >= vehicle_->getNumWheels()) return suspension_.restLength;
  return vehicle_->getWheelInfo(wheel).m_raycastInfo.m_suspensionLength;
}

int RaycastCar::wheelsOnGround() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
  return n;
}

}  // namespace engine
