#include "platform/vehicle/CinematicCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr float kSteadySpeed = 3;    // m/s: slower than this the car's nose gives the heading
constexpr float kSnapDistance = 40;  // further than this from where it should be: cut, don't glide
}  // namespace

void CinematicCamera::placeBy(GameObject& car) {
  target = &car;
  frameTarget(1);
}

void CinematicCamera::update() {
  if (target) frameTarget(1 - std::exp(-followRate * Time::deltaTime()));
}

void CinematicCamera::frameTarget(float blend) {
  const Transform& car = target->transform();
  // The line of travel, flattened: in the air the car's nose may point anywhere.
  Vec3 travel = car.forward();
  if (const auto* body = target->getComponent<Rigidbody>(); body && body->velocity().length() > kSteadySpeed) {
    travel = body->velocity();
  }
  travel.y = 0;
  if (travel.length() > 0.1f) heading_ = travel.normalized();

  const Vec3 centre = car.position();
  const Vec3 wanted = centre - heading_ * behind + cross(Vec3::up(), heading_) * aside + Vec3::up() * above;
  const Vec3 from = transform().position();
  const Vec3 at = distance(from, wanted) > kSnapDistance ? wanted : lerp(from, wanted, blend);
  transform().setPosition(at);
  transform().setRotation(Quat::lookRotation(centre + heading_ * lookAhead - at));
}

}  // namespace engine
