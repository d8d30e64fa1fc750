#pragma once
// A course block that slides to and fro or swings like a pendulum. It is a
// kinematic body, so it shoves the car it meets; its pose follows from the
// physics steps run since the course was switched on, so every run of a level
// meets it at the same place at the same moment.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class MovingHazard : public engine::Component {
 public:
  enum class Motion { Slide, Swing };
  Motion motion = Motion::Slide;
  engine::Vec3 axis{1, 0, 0};  // in the hazard's own frame
  float travel = 0;            // units (slide) or degrees (swing) either side of rest
  float period = 1;            // seconds per cycle
  float phase = 0;             // 0..1 of a cycle at the first step

  void awake() override;
  void fixedUpdate() override;

  // How far through its swing or slide it is, -1..1, after `seconds` of game time.
  float swingAt(double seconds) const;

 private:
  engine::Vec3 restPosition_{};
  engine::Quat restRotation_{};
  double elapsed_ = 0;
};

// Sets a car crossing it (its collider tagged "Player") going at least `speed`
// along the pad's forward, keeping the rest of its motion.
class BoostPad : public engine::Component {
 public:
  float speed = 30;
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
