#include "platform/vehicle/CinematicCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

void CinematicCamera::update() {
  if (!target) {
    orbiting_ = false;
    return;
  }
  const Vec3 centre = target->transform().position();
  if (!orbiting_) {
    // Start the circle where the rig already is, so the view does not jump.
    const Vec3 from = transform().position() - centre;
    angle_ = std::atan2(from.x, from.z) * kRadToDeg;
    orbiting_ = true;
  }
  angle_ = std::fmod(angle_ + orbitSpeed * Time::deltaTime(), 360.0f);
  const float a = angle_ * kDegToRad;
  const Vec3 at = centre + Vec3{std::sin(a) * orbitRadius, orbitHeight, std::cos(a) * orbitRadius};
  transform().setPosition(at);
  transform().setRotation(Quat::lookRotation(centre - at));
}

}  // namespace engine
