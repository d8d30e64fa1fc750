/*
 * Reacts to the player's car entering the trigger: it takes the controls away, brakes the car,
 * unlocks the next level and starts a routine that waits before bringing up the completion panel.
 * That routine looks up the shared managers again after its wait and skips the ones that are
 * absent.
 */
#include "level/carCollisionDetection.h"

#include <string>

#include "audio/soundManager.h"
#include "level/LevelAdCalls.h"
#include "level/gameManager.h"
#include "menu/levelsLockingSystem.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/dataController.h"

namespace game {

using levelAds::FacadeCall;

namespace {
constexpr double kPanelDelay = 2.0;  // game seconds
}

void carCollisionDetection::start() { adCallBackInstance = levelAds::sceneFacade(); }

void carCollisionDetection::onTriggerEnter(engine::Collider& other) {
  // Without a dataController the trigger is ignored altogether: the car is not stopped and no
  // panel follows.
  if (!dataController::instance) return;
  if (other.tag() != "Player") return;
  if (auto& car = engine::VehicleController::instance) {
    car->engineRunning = false;
    car->brakeInput = 1.0f;
    car->canControl = false;
    // The wheel straightens too: held over, it would steer the braking car off its run-off.
    car->steerInput = 0.0f;
  }
  startRoutine(loadLevelCompletePanel());
  if (soundManager::instance && soundManager::instance->levelComplete) soundManager::instance->levelComplete->play();
  if (levelsLockingSystem::instance) levelsLockingSystem::instance->unlockNextLevel();
}

engine::Routine carCollisionDetection::loadLevelCompletePanel() {
  engine::Debug::log("Selected level on trigger in level complete");
  // This wait runs on game time, so pausing during it holds the panel back as well.
  co_await engine::waitForSeconds(kPanelDelay);
  if (soundManager::instance) soundManager::instance->gamePaused();
  levelAds::call(adCallBackInstance, FacadeCall::VerivodOzeda_AdmobGame);
  levelAds::call(adCallBackInstance, FacadeCall::LargeBanner);
  levelAds::call(adCallBackInstance, FacadeCall::HideBanner);
  if (!dataController::instance) co_return;
  const int selected = playableLevel(dataController::instance->getSelectedLevel());
  if (gameManager::instance) {
    gameManager& level = *gameManager::instance;
    // A level with no praise string of its own leaves the text as it was.
    if (level.appreciationText && selected >= 0 && selected < static_cast<int>(level.appreciationTextStrings.size())) {
      level.appreciationText->text = level.appreciationTextStrings[selected];
    }
    if (level.levelCompletePanel) level.levelCompletePanel->setActive(true);
    if (level.GameUI) level.GameUI->setActive(false);
    if (level.MobileDrag) level.MobileDrag->setActive(false);
    for (int index : {gameManager::kPedals, gameManager::kSteering}) {
      if (index < static_cast<int>(level.cutscene.size()) && level.cutscene[index]) level.cutscene[index]->setActive(false);
    }
  }
  // The event counts levels from one, so index 0 is sent as M1L1.
  levelAds::levelCompleteEvent("M1L" + std::to_string(selected + 1));
}

}  // namespace game
