/*
 * When the player's car enters, lights the fire paired with each active car, skipping incomplete
 * pairs.
 */
#include "level/caronfire.h"

#include "platform/physics/Collider.h"

namespace game {

void caronfire::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  for (size_t i = 0; i < 3; ++i) {
    if (i >= cars.size() || i >= fires.size() || !cars[i] || !fires[i]) continue;
    if (cars[i]->activeInHierarchy()) fires[i]->setActive(true);
  }
}

}  // namespace game
