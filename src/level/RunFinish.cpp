/*
 * Passes a player collider's entry to the run timer, if there is one.
 */
#include "level/RunFinish.h"

#include "level/RunTimer.h"
#include "platform/physics/Collider.h"

namespace game {

void RunFinish::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  if (RunTimer* timer = RunTimer::instance.get()) timer->finish();
}

}  // namespace game
