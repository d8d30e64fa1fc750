/*
 * Links the pedal controls to the stored score through HudController's hooks. A press starts a
 * timed routine that sets timeComplete; the update hook uses up that flag on a held gas pedal,
 * raises the score, refreshes its text and starts the next wait.
 */
#include "vehicle/AcceleratorHook.h"

#include "level/LevelText.h"
#include "level/gameManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/HudController.h"
#include "progress/dataController.h"

namespace game {

using engine::HudController;

namespace {

// The score goes through the progress store; a scene without one (a tool, a
// test bench) still keeps the same stored key instead of losing the pedal.
int storedScore() {
  if (dataController::instance) return dataController::instance->getScore();
  return engine::prefs().getInt(dataController::SCORE);
}

void storeScore(int score) {
  if (dataController::instance) {
    dataController::instance->setScore(score);
  } else {
    engine::prefs().setInt(dataController::SCORE, score);
  }
}

void payInterval(HudController& gas) {
  const int score = raisedCount(storedScore(), kScorePerInterval);
  storeScore(score);
  if (gameManager::instance && gameManager::instance->scoreText) {
    // Reads the score back from the store, so the text shows what was kept.
    gameManager::instance->scoreText->text = levelText::score(storedScore());
  }
  // Cleared before the new wait; left set, it would pay on every frame the pedal is held.
  gas.timeComplete = false;
  gas.startRoutine(waitingTime(&gas));
}

void beforePedalLogic(HudController& control) {
  if (!control.isGas || !control.pressing) return;
  engine::DashboardDisplay::carStarts = true;
  if (control.timeComplete) payInterval(control);
}

void onPressed(HudController& control) { control.startRoutine(waitingTime(&control)); }

}  // namespace

engine::Routine waitingTime(engine::Handle<HudController> control) {
  co_await engine::waitForSeconds(kScoreIntervalSeconds);
  // The control may be gone once the wait ends, so the handle is tested after it.
  if (control) control->timeComplete = true;
}

void installAcceleratorHook() {
  HudController::hooks->onUpdateBegin = beforePedalLogic;
  HudController::hooks->onPressed = onPressed;
}

}  // namespace game
