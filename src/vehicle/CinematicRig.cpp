/*
 * Answers DriveCamera's cinematic hook by looking up one entry of the game manager's cutscene list
 * and handing its CinematicCamera to the driving camera. If any link in that lookup is absent, the
 * camera is left unchanged.
 */
#include "vehicle/CinematicRig.h"

#include "level/gameManager.h"
#include "platform/core/Debug.h"
#include "platform/vehicle/CinematicCamera.h"
#include "platform/vehicle/DriveCamera.h"

namespace game {

using engine::DriveCamera;

namespace {

engine::CinematicCamera* levelRig() {
  if (!gameManager::instance) return nullptr;
  const auto& cutscene = gameManager::instance->cutscene;
  if (static_cast<int>(cutscene.size()) <= gameManager::kCinematicRig) return nullptr;
  const auto& rig = cutscene[gameManager::kCinematicRig];
  return rig ? rig->getComponent<engine::CinematicCamera>() : nullptr;
}

void rideLevelRig(DriveCamera& camera) {
  engine::CinematicCamera* rig = levelRig();
  if (!rig) return;
  camera.cinematicRig = rig;
  engine::Debug::log("CINEMATIC_CAM: " + rig->name());
  // Made a root object, the rig no longer moves with its former parent.
  rig->transform().setParent(nullptr);
  camera.targetFieldOfView = rig->targetFieldOfView;
}

}  // namespace

void installCinematicRig() { DriveCamera::hooks->onCinematic = rideLevelRig; }

}  // namespace game
