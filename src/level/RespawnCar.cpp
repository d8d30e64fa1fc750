/*
 * Answers a collider entering the volume; the tag test guards only the respawn, while the camera
 * and time scale are reset for any collider.
 */
#include "level/RespawnCar.h"

#include "level/gameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/DriveCamera.h"

namespace game {

void RespawnCar::onTriggerEnter(engine::Collider& other) {
  if (other.tag() == "Player" && gameManager::instance) gameManager::instance->RespawnCar();
  if (engine::DriveCamera::instance) engine::DriveCamera::instance->cameraMode = engine::DriveCamera::ThirdPerson;
  // Comes after RespawnCar(), so 1 replaces whatever scale was set before.
  engine::Time::setTimeScale(1);
  engine::Debug::log("RespawnCollidedWith" + other.tag());
}

}  // namespace game
