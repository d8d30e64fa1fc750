#include "level/Respawn.h"

#include "level/LevelText.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "progress/dataController.h"

namespace game {

void Respawn::awake() { instance = this; }

void Respawn::update() { followCar(); }

void Respawn::followCar() {
  if (!player || !player->activeInHierarchy()) player = engineOf(*this).findWithTag("startPoint");
}

void Respawn::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  // Triggers are heard before the frame's updates: the car may have just been switched on.
  followCar();
  if (!player) return;
  const engine::Vec3 at = player->transform().position();
  engine::Debug::log("PLAYER_POSITION: " + levelText::position(at));
  // Where the car crossed, moved across onto the checkpoint's middle: a car
  // put back where it crossed near the edge of a narrow road would hang its
  // wheels over the edge, fall again at once, and again after every respawn.
  engine::Vec3 across = transform().inverseTransformPoint(at);
  across.x = 0;
  const engine::Vec3 stored = transform().transformPoint(across);
  if (dataController::instance) {
    dataController::instance->setPlayerX(stored.x);
    dataController::instance->setPlayerY(stored.y);
    dataController::instance->setPlayerZ(stored.z);
  }
  engine::Debug::log("PLAYER_POSITION_RESPAWN: " + levelText::number(engine::prefs().getFloat(dataController::PLAYER_X)));
}

}  // namespace game
