#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class btRaycastVehicle;
class btRigidBody;
class btVehicleRaycaster;

namespace engine {

class Rigidbody;
class VehicleWheel;

// Bullet's raycast vehicle under one car: a suspension ray per wheel, tyre grip,
// engine force and brakes. It lives outside the Bullet world's action list and is
// stepped by the car's fixedUpdate just before the world step, so it never
// outlives the body or world it was built on: when either is rebuilt (a scene
// load, the car switched off and on) it is rebuilt too.
class RaycastCar {
 public:
  struct Suspension {
    float restLength = 0.3f;
    float travel = 0.22f;       // metres up or down from rest
    float stiffness = 32;       // per unit of car mass
    float compressionDamping = 2.6f;
    float reboundDamping = 3.6f;
    float maxForce = 30000;     // newtons per wheel
    float grip = 1.9f;          // tyre friction coefficient
    float rollInfluence = 0.08f;  // how much cornering force rolls the body
    // Over the last `bumpStopShare` of its travel the spring meets a bump stop
    // that stiffens with the square of how far in it is pressed, to
    // `bumpStopGain` times the spring's own force at full travel, and damps
    // (per unit of car mass, fully at full travel) like the rubber it is.
    float bumpStopShare = 0.3f;
    float bumpStopGain = 3.0f;
    float bumpStopDamping = 10;
  };
  struct Controls {
    float engineForce = 0;  // newtons, split over the powered wheels; negative reverses
    float brakeForce = 0;   // newtons over all wheels
    float steerDegrees = 0;
  };

  RaycastCar();
  ~RaycastCar();
  RaycastCar(const RaycastCar&) = delete;

  // Builds or rebuilds on the body when needed; false while the body is not in a world.
  bool ready(Rigidbody& body, const std::vector<VehicleWheel*>& wheels, const Suspension& suspension);
  void drop();

  void step(const Controls& controls, float dt);
  // Writes each wheel's contact, compression, spin and slip into its component.
  void reportWheels(const std::vector<VehicleWheel*>& wheels) const;
  float suspensionLength(int wheel) const;
  float restLength() const { return suspension_.restLength; }
  int wheelsOnGround() const;

 private:
  void build(Rigidbody& body, const std::vector<VehicleWheel*>& wheels);

  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* chassis_ = nullptr;
  std::uint64_t bodyGeneration_ = 0;
  std::uint64_t worldGeneration_ = 0;
  std::vector<bool> powered_;
  Suspension suspension_;
};

}  // namespace engine
