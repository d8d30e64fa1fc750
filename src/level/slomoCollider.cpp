/*
 * Turns a fast entry into a timed sequence. The trigger reads the car's speed and starts slomo,
 * which waits, switches on the effects and then starts checks. That routine does no turning
 * itself: it holds `interpolate` up for a while, and fixedUpdate rotates the body as long as the
 * flag is up.
 */
#include "level/slomoCollider.h"

#include "level/LevelText.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/DriveCamera.h"

namespace game {

namespace {
constexpr double kSlowMotionDelay = 0.5;  // game seconds after entry
constexpr float kSlowMotionScale = 0.8f;
constexpr double kUprightSeconds = 3.0;   // real seconds
}  // namespace

void slomoCollider::start() { findCar(); }

void slomoCollider::findCar() {
  engine::GameObject* car = engineOf(*this).findWithTag("startPoint");
  rigid = car;
  speedcontrol = car ? car->getComponent<engine::Rigidbody>() : nullptr;
}

void slomoCollider::onTriggerEnter(engine::Collider& other) {
  // A zone that woke before any car was on takes the car now.
  if (!speedcontrol) findCar();
  const float speed = speedcontrol ? speedcontrol->velocity().length() : 0.0f;
  engine::Debug::log(levelText::number(speed));
  // The speed is that of the body found by tag, not of `other`; with no body it is 0 and stays
  // under the threshold.
  if (other.tag() != "Player") return;
  engine::Debug::log(levelText::number(speed) + "LOooooOK");
  if (speed >= kSlowMotionSpeed) startRoutine(slomo());
}

engine::Routine slomoCollider::slomo() {
  co_await engine::waitForSeconds(kSlowMotionDelay);
  if (particles) particles->setActive(true);
  if (engine::DriveCamera::instance) engine::DriveCamera::instance->cameraMode = engine::DriveCamera::Cinematic;
  engine::Time::setTimeScale(kSlowMotionScale);
  startRoutine(checks());
}

engine::Routine slomoCollider::checks() {
  interpolate = true;
  // Counted in game time at scale 0.8, these 3 seconds would last 3.75 real ones.
  co_await engine::waitForSecondsRealtime(kUprightSeconds);
  interpolate = false;
}

void slomoCollider::fixedUpdate() {
  if (!interpolate || !speedcontrol || !rigid) return;
  speedcontrol->moveRotation(engine::Quat::identity());
  // Reaching the target ends the window early, which gives steering back before the 3 seconds are
  // up.
  if (engine::sameRotation(rigid->transform().rotation(), engine::Quat::identity())) interpolate = false;
}

}  // namespace game
