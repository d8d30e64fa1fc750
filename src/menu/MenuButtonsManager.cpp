/*
 * Drives the main menu: it switches panels and banners, stores volumes, car and level choices, and
 * launches the "Game" scene. Choices go through dataController or the preferences, which keep them
 * beyond this scene. Rewarded videos work in two halves: a button raises a static pending flag and
 * asks for the video, and later the ad service calls the matching handler through the hooks
 * installed in awake. That handler lowers the flag and applies the reward to the saved data and
 * the widgets.
 */
#include "menu/MenuButtonsManager.h"

#include <algorithm>
#include <string>

#include "audio/soundManager.h"
#include "menu/MenuAdCalls.h"
#include "menu/MyCarSelection.h"
#include "menu/carLockingSystem.h"
#include "menu/carStatistics.h"
#include "menu/levelsLockingSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "progress/dataController.h"

namespace game {

namespace {
using menuAds::FacadeCall;

constexpr int kLevelCount = 30;
constexpr int kLastLevel = kLevelCount - 1;
constexpr int kLevelUnlockVideos = 19;
constexpr float kStripStep = 0.1f;
// The same step is added to the saved figures and to the home panel's bars, which keeps the two in
// line after an upgrade.
constexpr float kUpgradeStep = 0.1f;
const engine::Vec2 kEntrySelected{285.507f, 338.3709f};
const engine::Vec2 kEntryNormal{265.507f, 288.3709f};

// Plays one of the sound manager's sources from its start, when both exist.
void play(soundManager::Source soundManager::*source) {
  if (!soundManager::instance.present()) return;
  // The pointer to member picks the source, so callers can name a sound without first testing that
  // the sound manager exists.
  const soundManager::Source& s = (*soundManager::instance).*source;
  if (s.present()) s->play();
}

void setActive(const MenuButtonsManager::Object& object, bool active) {
  if (object.present()) object->setActive(active);
}

bool storePresent() { return dataController::instance.present(); }

// The strip entries: LevelSelectionPanel -> child 1 -> child 0 -> child 0.
engine::Transform* stripContent(const MenuButtonsManager::Object& panel) {
  if (!panel.present()) return nullptr;
  engine::Transform* t = &panel->transform();
  // Each level is checked before descending, so a panel with a shorter hierarchy gives nullptr and
  // layoutStrip does nothing.
  for (int index : {1, 0, 0}) {
    if (t->childCount() <= index) return nullptr;
    t = &t->child(index);
  }
  return t;
}

// Sizes one strip entry and shows or hides its highlight. Each part is looked up separately, so an
// entry that lacks one still gets the others.
void layoutEntry(engine::Transform& entry, bool selected) {
  if (auto* rect = entry.gameObject().getComponent<engine::RectTransform>()) {
    rect->sizeDelta = selected ? kEntrySelected : kEntryNormal;
  }
  if (entry.childCount() > 0) {
    if (auto* highlight = entry.child(0).gameObject().getComponent<engine::Image>()) {
      // The highlight is hidden through its alpha; its object stays active.
      highlight->color = {1, 1, 1, selected ? 1.0f : 0.0f};
    }
  }
  if (entry.childCount() > 6) {
    engine::Transform& marker = entry.child(6);
    if (auto* rect = marker.gameObject().getComponent<engine::RectTransform>()) {
      engine::Vec3 world = marker.position();
      rect->sizeDelta = selected ? engine::Vec2{world.x, -2} : engine::Vec2{world.y, 1};
    }
  }
}

std::string counterText(int count, int of) { return std::to_string(count) + "/" + std::to_string(of); }
}  // namespace

// ---------------------------------------------------------------- start-up

void MenuButtonsManager::awake() {
  instance = this;
  menuAds::installRewardHooks();
}

void MenuButtonsManager::start() {
  // A level can leave the time scale changed, as the slow-motion zone does with 0.8, and the waits
  // in hideLargeBanner run in game seconds, so normal speed is restored first.
  engine::Time::setTimeScale(1);
  if (!storePresent()) return;
  dataController& data = *dataController::instance;
  // Set without notifying, because showing a stored volume is not a change made by the player and
  // must not run the slider's listeners.
  if (musicSlider.present()) musicSlider->setValueWithoutNotify(data.getMusicValue());
  if (sfxSlider.present()) sfxSlider->setValueWithoutNotify(data.getSfxValue());

  // The showroom is part of this scene; it is not tested for.
  CarStatistics shown;
  // If the car's figures cannot be read, the bars keep the values they have in the scene.
  if (readCarStatistics(data, MyCarSelection::Instance->Carvalue, shown)) {
    if (accerelation.present()) accerelation->setValueWithoutNotify(shown.acceleration);
    if (topspeed.present()) topspeed->setValueWithoutNotify(shown.topSpeed);
  }

  if (unlockCarVideoText.present()) unlockCarVideoText->text = counterText(0, 5);
  unlockedLevels();
  startRoutine(hideLargeBanner());
  if (unlockLevelVideoText.present()) {
    unlockLevelVideoText->text = counterText(data.getUnlockedLevelsVideo(), kLevelUnlockVideos);
  }
}

engine::Routine MenuButtonsManager::hideLargeBanner() {
  co_await engine::waitForSeconds(0.5);
  if (!adCallBackInstance.present()) co_return;
  menuAds::call(adCallBackInstance, FacadeCall::HideLargeBanner);
  menuAds::call(adCallBackInstance, FacadeCall::HideBanner);
  // The facade may disappear during this wait; menuAds::call tests it again, so no second check is
  // needed here.
  co_await engine::waitForSeconds(0.2);
  menuAds::call(adCallBackInstance, FacadeCall::Banner);
}

// ---------------------------------------------------------------- panels

void MenuButtonsManager::switchPanels(bool overlayOpens, Object& first, bool firstShown, Object& second, bool secondShown) {
  play(overlayOpens ? &soundManager::forwardClick : &soundManager::backClick);
  setActive(first, firstShown);
  setActive(second, secondShown);
  // An overlay brings the large banner; the home panel brings the small one back.
  if (overlayOpens) {
    menuAds::call(adCallBackInstance, FacadeCall::HideBanner);
    menuAds::call(adCallBackInstance, FacadeCall::LargeBanner);
  } else {
    menuAds::call(adCallBackInstance, FacadeCall::HideLargeBanner);
    menuAds::call(adCallBackInstance, FacadeCall::Banner);
  }
}

void MenuButtonsManager::openExitpanel() { switchPanels(true, ExitPanel, true, VehicleSelectionPanel, false); }
void MenuButtonsManager::closeExitpanel() { switchPanels(false, ExitPanel, false, VehicleSelectionPanel, true); }
void MenuButtonsManager::showSettingsPanel() { switchPanels(true, SettingsPanel, true, VehicleSelectionPanel, false); }
void MenuButtonsManager::hideSettingsPanel() { switchPanels(false, SettingsPanel, false, VehicleSelectionPanel, true); }
void MenuButtonsManager::openGaragePanel() { switchPanels(true, GaragePanel, true, VehicleSelectionPanel, false); }
void MenuButtonsManager::closeGaragePanel() {
  switchPanels(false, GaragePanel, false, VehicleSelectionPanel, true);
  // The garage drew its own car's figures into the bars; the home panel shows the showroom's.
  if (MyCarSelection::Instance.present()) MyCarSelection::Instance->CarStats();
}

// ---------------------------------------------------------------- volumes

void MenuButtonsManager::setMusic() {
  // The value is stored before OnMusicOn is raised, so a listener that reads the store gets the
  // new volume.
  if (storePresent() && musicSlider.present()) dataController::instance->setMusicValue(musicSlider->value());
  play(&soundManager::sliderSound);
  OnMusicOn();
}

void MenuButtonsManager::setSfx() {
  if (storePresent() && sfxSlider.present()) dataController::instance->setSfxValue(sfxSlider->value());
  play(&soundManager::sliderSound);
  // Raised on each call, whatever the slider's value, and not just when the sound goes silent.
  OnSfxOff();
}

void MenuButtonsManager::resetMusicAndSfx() {
  // The sliders are set quietly: the reset applies the volumes itself below.
  if (sfxSlider.present()) sfxSlider->setValueWithoutNotify(1);
  if (musicSlider.present()) musicSlider->setValueWithoutNotify(1);
  if (storePresent()) {
    // Both volumes are stored before the sound manager is called below, so it finds the new values
    // if it reads them from the store. This also works when the sliders are absent.
    dataController::instance->setSfxValue(1);
    dataController::instance->setMusicValue(1);
  }
  if (soundManager::instance.present()) {
    soundManager::instance->setMusic();
    soundManager::instance->setSfx();
  }
}

void MenuButtonsManager::QuitGame() {
  play(&soundManager::backClick);
  engine::Device::quit();
}

void MenuButtonsManager::levelSelectionSliderSound() { play(&soundManager::sliderSound); }

// ---------------------------------------------------------------- level selection

void MenuButtonsManager::layoutStrip(int selected) {
  engine::Transform* content = stripContent(LevelSelectionPanel);
  if (!content) return;
  // Every entry, the last level's included, so choosing level 30 moves the highlight too.
  int count = std::min(content->childCount(), kLevelCount);
  // Each entry is laid out again, so the previous choice need not be remembered. An index outside
  // the strip leaves no entry highlighted.
  for (int i = 0; i < count; ++i) layoutEntry(content->child(i), i == selected);
}

// Selects the furthest playable level whenever the menu starts, replacing the level chosen
// earlier.
void MenuButtonsManager::unlockedLevels() {
  if (!storePresent()) return;
  dataController& data = *dataController::instance;
  int level = playableUnlockedLevels(data.getUnlockedLevels());
  // Levels are counted from 0, so index 29 is level 30. From there on nothing is left to unlock:
  // the button goes, and a larger index is cut back to 29 to stay on the strip.
  if (level >= kLastLevel) {
    setActive(unlockLevelButton, false);
    level = kLastLevel;
  }
  data.setSelectedLevel(level);
  layoutStrip(data.getSelectedLevel());
}

void MenuButtonsManager::openMLevelSelectionpanel() {
  if (MyCarSelection::Instance.present()) {
    engine::prefs().setInt(keys::mySelectedCar.name, MyCarSelection::Instance->Carvalue);
  }
  if (levelsLockingSystem::instance.present()) levelsLockingSystem::instance->unlockLevelUI();
  play(&soundManager::forwardClick);
  setActive(LevelSelectionPanel, true);
  setActive(VehicleSelectionPanel, false);
  // switchPanels does not fit here: this panel asks for an interstitial where the overlays ask for
  // the large banner.
  menuAds::call(adCallBackInstance, FacadeCall::HideLargeBanner);
  menuAds::call(adCallBackInstance, FacadeCall::InterstitialAdMainmenu);
}

void MenuButtonsManager::closeLevelSelectionpanel() {
  play(&soundManager::backClick);
  setActive(LevelSelectionPanel, false);
  setActive(VehicleSelectionPanel, true);
  menuAds::call(adCallBackInstance, FacadeCall::HideLargeBanner);
  menuAds::call(adCallBackInstance, FacadeCall::Banner);
}

// Neither step clamps: the scroll view's own spring brings the strip back into range.
void MenuButtonsManager::Increment() {
  play(&soundManager::forwardClick);
  if (levelScrollRect.present()) {
    // The normalised position runs from 0 to 1 over the scroll range, so a step of 0.1 moves the
    // strip by a tenth of it.
    levelScrollRect->setHorizontalNormalizedPosition(levelScrollRect->horizontalNormalizedPosition() + kStripStep);
  }
}

void MenuButtonsManager::Decrement() {
  play(&soundManager::backClick);
  if (levelScrollRect.present()) {
    levelScrollRect->setHorizontalNormalizedPosition(levelScrollRect->horizontalNormalizedPosition() - kStripStep);
  }
}

// Moves the content so that the target entry comes to the scroll view's reference point; the
// content's size and the entries' own positions stay untouched.
void MenuButtonsManager::SnapTo(engine::RectTransform& target) {
  if (!scrollRect.present() || !contentPanel.present()) return;
  // Pending layout changes must be applied first, or the positions read below could be out of
  // date.
  engine::Canvas::forceUpdateCanvases();
  const engine::Transform& view = scrollRect->transform();
  engine::Vec3 content = view.inverseTransformPoint(contentPanel->transform().position());
  engine::Vec3 entry = view.inverseTransformPoint(target.transform().position());
  // Both points are in the view's local space, so their difference is the shift needed: content at
  // x 100 and an entry at x 340 give an anchored x of -240.
  contentPanel->anchoredPosition = {content.x - entry.x, content.y - entry.y};
}

// Choosing a level stores it and moves the highlight; the scene itself is loaded later, by
// playGame.
void MenuButtonsManager::openGame(int level) {
  play(&soundManager::forwardClick);
  if (storePresent()) dataController::instance->setSelectedLevel(level);
  layoutStrip(level);
}

void MenuButtonsManager::playGame() {
  menuAds::showGameInterstitial();
  play(&soundManager::forwardClick);
  // Nothing is loaded until a level choice has been saved. unlockedLevels makes one at start-up
  // when the store is present.
  if (!engine::prefs().hasKey(dataController::SELECTED_LEVEL)) return;
  if (storePresent()) {
    // A fresh level starts at its start marker, not at an old respawn point.
    dataController::instance->setPlayerX(0);
    dataController::instance->setPlayerY(0);
    dataController::instance->setPlayerZ(0);
  }
  setActive(LoadingPanel, true);
  menuAds::call(adCallBackInstance, FacadeCall::HideBanner);
  menuAds::call(adCallBackInstance, FacadeCall::LargeBanner);
  startRoutine(LoadYourAsyncScene());
}

engine::Routine MenuButtonsManager::LoadYourAsyncScene() {
  // Real seconds keep the loading panel up for the same time whatever the time scale is.
  co_await engine::waitForSecondsRealtime(2);
  engineOf(*this).loadScene("Game");
}

void MenuButtonsManager::levelUnlock() {
  // The flag goes up before the video is requested, so the ad service finds it set however soon
  // the reward arrives. carsUnlock and upgradeCar keep the same order.
  levelUnlockVideo = true;
  menuAds::showRewardedVideo();
  menuAds::customEvent("UnlockNextLevelButton");
}

void MenuButtonsManager::onLevelUnlockedVideo() {
  levelUnlockVideo = false;
  // Written ahead of the store test, so the setting is saved even when dataController is absent.
  engine::prefs().setInt(keys::level30.name, 1);
  if (!storePresent()) return;
  dataController& data = *dataController::instance;
  // With 19 or more levels unlocked the videos have done their work: the button goes, and neither
  // the counter nor the levels change.
  if (data.getUnlockedLevels() > 18) {
    setActive(unlockLevelButton, false);
    return;
  }
  engine::Debug::log("a");
  if (unlockLevelVideoText.present()) {
    // Shows the stored count raised by one for the video just watched. It is worked out before
    // unlockAllLevel runs, and this method does not write it to the store itself.
    unlockLevelVideoText->text = counterText(raisedCount(data.getUnlockedLevelsVideo(), 1), kLevelUnlockVideos);
  }
  if (levelsLockingSystem::instance.present()) levelsLockingSystem::instance->unlockAllLevel();
}

// ---------------------------------------------------------------- showroom rewards

void MenuButtonsManager::upgradeCar() {
  // -1 means that the reward is for the car in the showroom; 0 or above is the index of the
  // garage's car.
  garageUpgradeCar = -1;
  carUpgradeVideo = true;
  menuAds::showRewardedVideo();
  menuAds::customEvent("UpgradeCarButton");
}

void MenuButtonsManager::upgradeGarageCar() {
  // This must come first, because upgradeCar resets `garageUpgradeCar` to -1 and would wipe an
  // index set before it.
  upgradeCar();
  if (storePresent()) garageUpgradeCar = dataController::instance->getSelectedCar();
}

void MenuButtonsManager::carsUnlock() {
  carUnlockVideo = true;
  menuAds::showRewardedVideo();
  menuAds::customEvent("UnlockallCarsButton");
}

void MenuButtonsManager::onCarUpgraded() {
  // The car on show where UPGRADE was pressed: the garage's, or the showroom's
  // (the showroom is part of this scene; it is not tested for).
  const bool inGarage = garageUpgradeCar >= 0;
  // Car 0 is a valid index, which is why the test above is for 0 or more and not for a non-zero
  // value.
  int car = inGarage ? static_cast<int>(garageUpgradeCar) : MyCarSelection::Instance->Carvalue;
  CarStatistics stats;
  if (storePresent() && readCarStatistics(*dataController::instance, car, stats)) {
    dataController& data = *dataController::instance;
    // Single-precision steps: nine of them take car 0 to about 1.0000001 and 1.0500001.
    writeCarStatistics(data, car, {stats.acceleration + kUpgradeStep, stats.topSpeed + kUpgradeStep});
    // Read back so that the limit test judges the figures as they were saved.
    readCarStatistics(data, car, stats);
    // Both figures must reach 1 before the button goes: 1.05 with 0.95 leaves it in place for
    // another upgrade. The button hidden belongs to the place where the upgrade was asked for,
    // garage or showroom.
    if (stats.acceleration >= 1.0f && stats.topSpeed >= 1.0f) {
      if (!inGarage && MyCarSelection::Instance.present()) setActive(MyCarSelection::Instance->UgradeButton, false);
      if (inGarage && carLockingSystem::instance.present()) setActive(carLockingSystem::instance->upgradeCar, false);
    }
  }
  // The bars belong to the home panel and show the showroom's car; closing the garage refreshes them.
  if (!inGarage && accerelation.present()) accerelation->setValue(accerelation->value() + kUpgradeStep);
  if (!inGarage && topspeed.present()) topspeed->setValue(topspeed->value() + kUpgradeStep);
  // Target and flag are reset even when no figures could be read or saved, so a finished video
  // does not stay pending or carry its garage car over to the next reward.
  garageUpgradeCar = -1;
  carUpgradeVideo = false;
}

void MenuButtonsManager::CarUnlockRewarded() {
  carUnlockVideo = false;
  if (!MyCarSelection::Instance.present()) return;
  MyCarSelection& showroom = *MyCarSelection::Instance;
  auto& store = engine::prefs();
  // Cars 1 and 2 each count their videos under their own key, so progress towards one does not
  // help the other.
  if (showroom.shown(1)) {
    engine::Debug::log("Car2");
    store.setInt(keys::car1Videos.name, raisedCount(store.getInt(keys::car1Videos.name), 1));
  } else if (showroom.shown(2)) {
    engine::Debug::log("Car3");
    store.setInt(keys::car2Videos.name, raisedCount(store.getInt(keys::car2Videos.name), 1));
  } else {
    // For another car on show no video is counted and UnlockCar is not called; the pending flag
    // was already lowered above.
    return;
  }
  // Called after the count is saved, so the showroom can take the video just watched into account.
  showroom.UnlockCar();
}

}  // namespace game
