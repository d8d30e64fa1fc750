/*
 * The player's entry enables the linked shaker and schedules its stop, which also zeroes the local
 * position, as the last random offset would otherwise remain.
 */
#include "level/cameraShakeZone.h"

#include "level/cameraShake.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

void cameraShakeZone::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player" || !shaker) return;
  shaker->setEnabled(true);
  // Re-entering while it shakes starts the moment afresh.
  cancelInvoke("stopShake");
  invoke("stopShake", [this] {
    if (!shaker) return;
    shaker->setEnabled(false);
    shaker->transform().setLocalPosition(engine::Vec3::zero());
  }, seconds);
}

}  // namespace game
