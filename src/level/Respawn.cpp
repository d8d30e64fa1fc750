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
  if (dataController::instance) {
    dataController::instance->setPlayerX(at.x);
    dataController::instance->setPlayerY(at.y);
    dataController::instance->setPlayerZ(at.z);
  }
  engine::Debug::log("PLAYER_POSITION_RESPAWN: " + levelText::number(engine::prefs().getFloat(dataController::PLAYER_X)));
}

}  // namespace game
