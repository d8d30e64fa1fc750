#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Statics.h"
#include "platform/vehicle/Gearbox.h"
#include "platform/vehicle/RaycastCar.h"
#include "platform/vehicle/VehicleAudio.h"

namespace engine {

class AudioSource;
class Rigidbody;
class VehicleWheel;

// The player's car, on the car's root object next to its Rigidbody; the wheels
// are VehicleWheel objects below it. An arcade car on Bullet's raycast vehicle:
// an automatic gearbox, brakes that reverse once the car has stopped, steering
// that tightens with speed, optional nitro, and help in the air so a jump lands
// on the wheels. Speeds are in metres (units) per second.
class VehicleController : public Component {
 public:
  // The vehicle controller that woke most recently (set first thing in awake).
  static inline StaticHandle<VehicleController> instance;

  // Points where the game joins in.
  struct Hooks {
    // Every sound source the car makes for itself, as it is made.
    std::function<void(VehicleController&, VehicleSound, AudioSource&)> onSoundCreated;
    // When set, replaces the package's engine-sound mixing each frame.
    std::function<void(VehicleController&)> engineSoundUpdate;
    // When set, replaces the package's brake-squeal mixing each frame.
    std::function<void(VehicleController&)> brakeSoundUpdate;
  };
  static inline Static<Hooks> hooks{};

  bool engineRunning = true;
  // With false the car ignores the player; the inputs keep what code writes into them.
  bool canControl = true;
  float gasInput = 0;     // 0..1
  float brakeInput = 0;   // 0..1
  float steerInput = 0;   // -1 left .. 1 right
  bool nitroInput = false;
  bool nitroEnabled = false;  // the car has nitro fitted

  // The car's figures as the game rates them, 0 .. 1.1.
  float accelerationStat = 0.5f;
  float topSpeedStat = 0.5f;

  // Tuning.
  float engineForce = 3300;      // newtons at the driven wheels in first gear, at stat 0
  float brakeForce = 9000;       // newtons over all wheels
  float reverseForce = 2200;
  float rollingResistance = 160;  // newtons while coasting
  float airResistance = 0.32f;    // newtons per (m/s)^2
  float downforce = 1.2f;         // newtons per (m/s)^2 while on the wheels
  float maxSteerAngle = 34;       // degrees at a standstill ...
  float highSpeedSteerAngle = 7;  // ... and at top speed
  float steerSpeed = 160;         // degrees per second the front wheels turn
  float antiRoll = 9000;          // newtons per metre of left/right compression difference
  float airUpright = 2.2f;        // how hard the car levels itself in the air
  float nitroForce = 3000;
  float nitroSeconds = 3;         // a full tank
  RaycastCar::Suspension suspension;

  float speed() const;         // length of the body's velocity
  float forwardSpeed() const;  // along the car's nose; negative reversing
  float topSpeed() const;      // 30 .. 40 m/s from topSpeedStat
  float rpm() const { return gearbox_.rpm(); }
  int gear() const { return gearbox_.gear(); }
  float nitroLeft() const { return nitroLeft_; }  // 0..1 of a tank
  int wheelsOnGround() const { return car_.wheelsOnGround(); }
  bool reversing() const { return reversing_; }

  Rigidbody* body() const;
  const std::vector<VehicleWheel*>& wheels() const { return wheels_; }
  VehicleAudio& audio() { return audio_; }

  void awake() override;
  void onDisable() override;
  void fixedUpdate() override;
  void update() override;
  void describe(Json& out) const override;

 private:
  void findWheels();
  bool wheelsIntact() const;
  RaycastCar::Controls drive(float dt);
  void assist(Rigidbody& rb, float dt);
  void listenForCrash(Rigidbody& rb);

  RaycastCar car_;
  Gearbox gearbox_;
  VehicleAudio audio_;
  std::vector<VehicleWheel*> wheels_;
  std::vector<WeakLife> wheelLives_;  // a wheel knocked off the car is dropped, never used freed
  std::vector<std::pair<size_t, size_t>> axles_;  // left, right
  float steerDegrees_ = 0;
  float nitroLeft_ = 1;
  float nitroBoost_ = 0;
  bool reversing_ = false;
  bool engineWasRunning_ = false;
  bool nitroSourcesMade_ = false;
  Vec3 lastVelocity_{};
  bool haveLastVelocity_ = false;
};

}  // namespace engine
