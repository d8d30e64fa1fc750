/*
 * Ties a wheel object to the nearest VehicleController above it and turns its suspension, steering
 * and spin state into a world pose. awake must run first, as showPose builds on the car and mount
 * position it finds.
 */
#include "platform/vehicle/VehicleWheel.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

void VehicleWheel::awake() {
  instance = this;
  for (Transform* t = transform().parent(); t && !vehicle_; t = t->parent()) {
    if (auto* car = t->gameObject().getComponent<VehicleController>()) vehicle_ = car;
  }
  const Transform* carFrame = vehicle_ ? &vehicle_->transform() : transform().parent();
  mountPosition = carFrame ? carFrame->inverseTransformPoint(transform().position()) : transform().localPosition();
}

void VehicleWheel::start() {
  if (!vehicle_) return;
  skidSound = vehicle_->audio().skidSource(*vehicle_);
}

void VehicleWheel::showPose(float suspensionLength, float restLength) {
  if (!vehicle_) return;
  // A spring shorter than at rest lifts the hub: rest 0.5 and length 0.4 put it 0.1 above the
  // mount.
  const Vec3 hub = mountPosition + Vec3::up() * (restLength - suspensionLength);
  // Spin is applied first and steering after it; the other order would make a steered axle wobble
  // as the wheel rolls.
  const Quat pose = Quat::angleAxis(steerDegrees, Vec3::up()) * Quat::angleAxis(spinDegrees, Vec3::right());
  Transform& car = vehicle_->transform();
  transform().setPosition(car.transformPoint(hub));
  transform().setRotation(car.rotation() * pose);
}

void VehicleWheel::describe(Json& out) const {
  out["grounded"] = grounded;
  out["slip"] = slip;
}

}  // namespace engine
