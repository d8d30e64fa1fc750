#include "menu/levelsLockingSystem.h"

#include "menu/MenuButtonsManager.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/dataController.h"

namespace game {

namespace {
constexpr int kLastLevel = 29;
constexpr int kLevelUnlockVideos = 19;

engine::Image* pictureAt(engine::Transform& parent, int index) {
  return parent.childCount() > index ? parent.child(index).gameObject().getComponent<engine::Image>() : nullptr;
}

void setSprite(engine::Image* picture, const std::string& sprite) {
  if (picture) picture->sprite = sprite;
}

// Stars 1, 2 and 0 of a level button's star group (child 3).
void paintStars(engine::Transform& button, const std::string& sprite) {
  if (button.childCount() <= 3) return;
  engine::Transform& stars = button.child(3);
  for (int star : {1, 2, 0}) setSprite(pictureAt(stars, star), sprite);
}

void setStatus(engine::Transform& button, const char* status) {
  if (button.childCount() <= 2) return;
  if (auto* text = button.child(2).gameObject().getComponent<engine::Text>()) text->text = status;
}
}  // namespace

void levelsLockingSystem::awake() {
  if (instance.present() && instance.get() != this) engineOf(*this).destroy(instance->gameObject());
  instance = this;
  engineOf(*this).dontDestroyOnLoad(gameObject());
}

void levelsLockingSystem::start() { unlockLevelUI(); }

void levelsLockingSystem::unlockLevelUI() {
  auto& store = engine::prefs();
  const int unlocked = playableUnlockedLevels(store.getInt(dataController::UNLOCKED_LEVELS));
  const bool anyLevelReward = store.getInt(keys::level30.name) == 1;
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    // A copy kept from an earlier menu visit holds buttons that are gone.
    if (!levels[i].present()) continue;
    engine::Button& button = *levels[i];
    engine::Transform& t = button.transform();
    if (i > unlocked) {
      setStatus(t, "LOCKED");
      setSprite(pictureAt(t, 1), locksSprite[1]);
      paintStars(t, starsSprite[1]);
    } else {
      setStatus(t, "PLAYED");
      button.interactable = true;
      setSprite(pictureAt(t, 1), locksSprite[0]);
      paintStars(t, starsSprite[0]);
    }
    // The newest level is "AVAILABLE" until any level-unlock reward was paid.
    if (i == unlocked && !anyLevelReward) {
      setStatus(t, "AVAILABLE");
      paintStars(t, starsSprite[1]);
    }
  }
}

void levelsLockingSystem::unlockAllLevel() {
  const int count = raisedCount(engine::prefs().getInt(dataController::UNLOCKED_LEVELS_VIDEO), 1);
  if (dataController::instance.present()) dataController::instance->setUnlockedLevelsVideo(count);
  if (count < kLevelUnlockVideos) return;
  if (dataController::instance.present()) dataController::instance->setUnlockedLevels(kLastLevel);
  unlockLevelUI();
  if (MenuButtonsManager::instance.present()) MenuButtonsManager::instance->unlockedLevels();
}

void levelsLockingSystem::unlockNextLevel() {
  auto& store = engine::prefs();
  const int selected = playableLevel(store.getInt(dataController::SELECTED_LEVEL));
  const int unlocked = playableUnlockedLevels(store.getInt(dataController::UNLOCKED_LEVELS));
  // One step, and only when the newest level was the one finished; no upper bound here:
  // the menu and the level's home and next routines keep the selected level within 0..29.
  if (unlocked < selected + 1 && dataController::instance.present()) {
    dataController::instance->setUnlockedLevels(unlocked + 1);
  }
}

}  // namespace game
