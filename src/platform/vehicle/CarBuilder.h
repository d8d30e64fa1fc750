#pragma once
#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/vehicle/RaycastCar.h"

namespace engine {

class Engine;
class GameObject;

// The collider's bottom above the wheel hubs.
inline constexpr float kCarBodyClearance = 0.15f;

// The look and build of one car.
struct CarDesign {
  std::string name = "Car";
  Color paint = Color::rgb(200, 40, 40);
  // Draws the car's body on its root (origin at wheel-hub height, nose towards +z,
  // the road at minus the wheel radius); without it the car is a plain painted box.
  std::function<void(GameObject& root)> body;
  float mass = 800;
  Vec3 bodySize{1.8f, 0.9f, 4.2f};  // the collider: body and lower cabin
  float wheelRadius = 0.36f;
  float wheelWidth = 0.28f;
  float track = 1.6f;       // between left and right wheel centres
  float wheelBase = 2.7f;   // between front and rear axles
  float accelerationStat = 0.5f;
  float topSpeedStat = 0.5f;
  bool nitro = false;
  // Handling: the pull in first gear at stat 0, and the springs and tyres.
  float engineForce = 3300;
  float brakeForce = 9000;
  float downforce = 1.2f;
  float antiRoll = 9000;
  RaycastCar::Suspension suspension;
  int engineSources = 1;  // pitched engine sources, 1 to 3 (VehicleAudio::layout)
};

// Builds a drivable car: a root object tagged "startPoint" with the Rigidbody and
// VehicleController, a "Body" child tagged "Player" with the car's one collider,
// a cabin and four VehicleWheel objects. The root's origin is at wheel-hub
// height: place it wheel radius above the road. The car is switched on at the end
// (so it wakes fully built); pass `active` false to leave it off.
GameObject& buildCar(Engine& engine, const CarDesign& design, Vec3 position, GameObject* parent = nullptr,
                     bool active = true);

}  // namespace engine
