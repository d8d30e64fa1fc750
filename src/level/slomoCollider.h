#pragma once
// A slow-motion jump zone: a car that enters it at 15 units per second or more
// gets, half a game second later, slow motion (time scale 0.8), the cinematic
// camera and the zone's particles, and is set upright for up to 3 real seconds.
// Nothing here ends slow motion: respawn, resume and a level load do.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class slomoCollider : public engine::Component {
 public:
  static constexpr float kSlowMotionSpeed = 15;  // units per second at entry

  engine::Handle<engine::GameObject> particles;  // switched on when slow motion begins
  engine::Handle<engine::GameObject> rigid;       // the car (tagged "startPoint"), found at start
  engine::Handle<engine::Rigidbody> speedcontrol;  // the car's body
  bool interpolate = false;                        // the car is being set upright

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  void fixedUpdate() override;

  engine::Routine slomo();
  engine::Routine checks();

 private:
  void findCar();
};

}  // namespace game
