/*
 * Swaps fire for steam on the active cars when a player collider enters, and scrolls the surface's
 * texture.
 */
#include "level/Offset.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace game {

void Offset::start() { renderer_ = gameObject().getComponent<engine::MeshRenderer>(); }

void Offset::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  for (size_t i = 0; i < 3; ++i) {
    if (i >= cars.size() || !cars[i] || !cars[i]->activeInHierarchy()) continue;
    if (i < fires.size() && fires[i]) fires[i]->setActive(false);
    if (i < Steams.size() && Steams[i]) Steams[i]->setActive(true);
  }
}

void Offset::lateUpdate() {
  // The renderer's own material: every surface scrolls by itself.
  if (renderer_) renderer_->textureOffset = {0, static_cast<float>(engine::Time::time()) * scrollSpeed};
}

}  // namespace game
