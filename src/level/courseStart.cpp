/*
 * On waking, puts every listed car at the start marker with the marker's rotation, raised by its
 * hub height.
 */
#include "level/courseStart.h"

#include "platform/core/Transform.h"

namespace game {

namespace {
constexpr float kDefaultHubHeight = 0.4f;
}  // namespace

void courseStart::awake() {
  if (!startMarker) return;
  const engine::Transform& start = startMarker->transform();
  for (size_t i = 0; i < cars.size(); ++i) {
    const engine::Handle<engine::GameObject>& car = cars[i];
    if (!car) continue;
    // A car past the end of hubHeights is raised by 0.4 instead.
    const float hubHeight = i < hubHeights.size() ? hubHeights[i] : kDefaultHubHeight;
    car->transform().setPosition(start.position() + engine::Vec3::up() * hubHeight);
    car->transform().setRotation(start.rotation());
  }
}

}  // namespace game
