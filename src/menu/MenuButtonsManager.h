#pragma once
// The main menu's controller: its panels, the volume and car-statistics
// sliders, the reward-video counters, the level strip's layout and the start of
// a level. The three pending-reward flags live here so that a rewarded video
// that completes later (even after the menu was left) still pays the right reward.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class AdCallBack;

class MenuButtonsManager : public engine::Component {
 public:
  using Object = engine::Handle<engine::GameObject>;

  Object ExitPanel;
  // Its child 1 (the strip's scroll view) -> child 0 -> child 0 holds the strip entries.
  Object LevelSelectionPanel;
  // The home panel with the showroom; shown whenever no other panel is open.
  Object VehicleSelectionPanel;
  Object SettingsPanel;
  Object LoadingPanel;
  engine::Handle<engine::ScrollRect> levelScrollRect;
  engine::Handle<engine::Slider> musicSlider;
  engine::Handle<engine::Slider> sfxSlider;
  // Raised after the menu's music / effects slider stored its value.
  static inline engine::StaticEvent<> OnMusicOn;
  static inline engine::StaticEvent<> OnSfxOff;
  engine::Handle<engine::Slider> accerelation;
  engine::Handle<engine::Slider> topspeed;
  engine::Handle<engine::Text> unlockCarVideoText;
  engine::Handle<engine::Text> unlockLevelVideoText;
  Object unlockCarButton;
  Object unlockLevelButton;
  static inline engine::StaticHandle<MenuButtonsManager> instance;
  engine::Handle<AdCallBack> adCallBackInstance;
  engine::Handle<engine::ScrollRect> scrollRect;
  engine::Handle<engine::RectTransform> contentPanel;
  static inline engine::Static<bool> carUpgradeVideo{false};
  static inline engine::Static<bool> carUnlockVideo{false};
  static inline engine::Static<bool> levelUnlockVideo{false};
  // The garage (the second car-selection view) is a panel of its own.
  Object GaragePanel;
  // The garage's car when the pending upgrade was asked for in the garage; -1 when
  // it was asked for in the showroom, whose car on show then gets it.
  static inline engine::Static<int> garageUpgradeCar{-1};

  void awake() override;
  void start() override;
  void describe(engine::Json& out) const override {
    out["carUpgradeVideo"] = static_cast<bool>(carUpgradeVideo);
    out["carUnlockVideo"] = static_cast<bool>(carUnlockVideo);
    out["levelUnlockVideo"] = static_cast<bool>(levelUnlockVideo);
  }

  // Panels.
  void openExitpanel();
  void closeExitpanel();
  void showSettingsPanel();
  void hideSettingsPanel();
  void openGaragePanel();
  void closeGaragePanel();

  // Volumes.
  void setMusic();
  void setSfx();
  void resetMusicAndSfx();

  void QuitGame();
  void levelSelectionSliderSound();

  // Level selection.
  void openMLevelSelectionpanel();
  void closeLevelSelectionpanel();
  void Increment();
  void Decrement();
  void SnapTo(engine::RectTransform& target);
  void openGame(int level);
  void playGame();
  void levelUnlock();
  void onLevelUnlockedVideo();
  void unlockedLevels();

  // Showroom rewards.
  void upgradeCar();
  // The garage's UPGRADE: the same video, paid on the garage's car.
  void upgradeGarageCar();
  void carsUnlock();
  void onCarUpgraded();
  void CarUnlockRewarded();

 private:
  engine::Routine hideLargeBanner();
  engine::Routine LoadYourAsyncScene();
  // A click, two panel switches in order, then the two banner calls: an overlay
  // opening brings the large banner, the home panel coming back the small one.
  void switchPanels(bool overlayOpens, Object& first, bool firstShown, Object& second, bool secondShown);
  // Lays out the strip entries, `selected` enlarged and highlighted.
  void layoutStrip(int selected);
};

}  // namespace game
