#include "level/courseStart.h"

#include "platform/core/Transform.h"

namespace game {

void courseStart::awake() {
  if (!startMarker) return;
  const engine::Transform& start = startMarker->transform();
  for (auto& car : cars) {
    if (!car) continue;
    car->transform().setPosition(start.position() + engine::Vec3::up() * hubHeight);
    car->transform().setRotation(start.rotation());
  }
}

}  // namespace game
