/*
 * Moves course blocks on a sine wave about the pose they had in awake(), and raises a car's
 * forward speed on boost pads. The two classes are independent, but both act through a Rigidbody
 * and do nothing without one.
 */
#include "scenes/course/MovingHazard.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using engine::Quat;
using engine::Vec3;

void MovingHazard::awake() {
  restPosition_ = transform().position();
  restRotation_ = transform().rotation();
  elapsed_ = 0;
}

// The period must not be zero. With period 4 and phase 0, it gives 1 after 1 s, 0 after 2 s and -1
// after 3 s.
float MovingHazard::swingAt(double seconds) const {
  constexpr double kTwoPi = 6.283185307179586;
  return static_cast<float>(std::sin(kTwoPi * (phase + seconds / period)));
}

void MovingHazard::fixedUpdate() {
  auto* body = gameObject().getComponent<engine::Rigidbody>();
  if (!body) return;
  elapsed_ += engine::Time::fixedDeltaTime();
  const float swing = swingAt(elapsed_);
  if (motion == Motion::Slide) {
    body->movePosition(restPosition_ + restRotation_ * (axis * (travel * swing)));
  } else {
    body->moveRotation(restRotation_ * Quat::angleAxis(travel * swing, axis));
  }
}

void BoostPad::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  engine::Rigidbody* body = other.attachedRigidbody();
  if (!body) return;
  const Vec3 forward = transform().forward();
  const Vec3 v = body->velocity();
  const float along = engine::dot(v, forward);
  // Only the shortfall is added: at speed 30, a car doing 20 along the pad gains 10, and one doing
  // 35 is left alone.
  if (along < speed) body->setVelocity(v + forward * (speed - along));
}

}  // namespace game
