// The menu controller's start-up, panels and volumes, through the real menu scene.
#include "menu/MenuFixture.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"

namespace {

using menu_testing::MenuTest;
using ControllerTest = MenuTest;

// Each test writes its stored values first, opens the menu scene, then drives it by object name
// through clicks and slides that run one frame apiece. Results are read from widgets, from the
// preference store and from the play counts of the audio sources. Play counts add up over a test,
// so a sound is checked as a difference from a count taken just before the action. The reward
// flags are static members of the controller and can be read when no controller exists.
TEST_F(ControllerTest, StartUpRestoresTimeScaleAndFillsSlidersAndCounters) {
  prefs().setFloat("music", 0.3f);
  prefs().setFloat("sfx", 0.6f);
  prefs().setInt("unlocked_levels_video", 7);
  engine::Time::setTimeScale(0);  // a level left paused
  openMenu();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(value("musicSlider"), 0.3f);
  EXPECT_FLOAT_EQ(value("sfxSlider"), 0.6f);
  EXPECT_EQ(text("unlockLevelVideoText"), "7/19");
  // Nothing is stored for this counter, so it starts from 0, while the level counter above shows
  // its stored 7.
  EXPECT_EQ(text("unlockCarVideoText"), "0/5");
}

TEST_F(ControllerTest, StatisticsSlidersShowTheCarOnShow) {
  prefs().setInt("MySelectedCar", 1);
  // The suffix is the car's index. Car 0 uses the bare key, so a value stored under "accerelation"
  // would not reach car 1.
  prefs().setFloat("accerelation1", 0.4f);
  prefs().setFloat("speed1", 0.45f);
  openMenu();
  EXPECT_FLOAT_EQ(value("accerelation"), 0.4f);
  EXPECT_FLOAT_EQ(value("topspeed"), 0.45f);
  EXPECT_TRUE(shown("PlayerCars1"));
  EXPECT_FALSE(find("PlayerCars0").activeSelf());
}

TEST_F(ControllerTest, WithoutTheProgressStoreOnlyTheTimeScaleIsRestored) {
  // Any value other than 1 will do here; it makes the restore visible.
  engine::Time::setTimeScale(0.8f);
  // The wrapper builds the full scene and then removes the store while still inside the builder,
  // so the menu comes up without it.
  openMenu([](engine::Engine& e) {
    game::buildMainMenuScene(e);
    for (auto& o : e.objects()) {
      if (o->name == "dataController") {
        e.destroyImmediate(*o);
        // Leaving at once matters, because destroying an object may change the list this loop is
        // walking.
        break;
      }
    }
  });
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(text("unlockLevelVideoText"), "0/19") << "scene value kept";
  EXPECT_FALSE(prefs().hasKey("selectedLevel")) << "the strip was not laid out";
}

TEST_F(ControllerTest, EachPanelOpensOverTheHomePanelAndClosesBackToIt) {
  openMenu();
  struct Case {
    const char *open, *close, *panel;
  };
  for (auto c : {Case{"showSettingsPanel", "hideSettingsPanel", "SettingsPanel"},
                 Case{"openExitpanel", "closeExitpanel", "ExitPanel"},
                 Case{"openMLevelSelectionpanel", "closeLevelSelectionpanel", "LevelSelectionPanel"},
                 Case{"openGaragePanel", "closeGaragePanel", "GaragePanel"}}) {
    SCOPED_TRACE(c.panel);
    // Taken afresh for each panel, since the counts carry over from the panels before it.
    unsigned forward = plays("forwardClick"), back = plays("backClick");
    // For the level panel the open string only selects this branch; the button that opens it is
    // SelectButton.
    if (std::string(c.open) == "openMLevelSelectionpanel") {
      click("SelectButton");
    } else {
      click(c.open);
    }
    EXPECT_TRUE(shown(c.panel));
    EXPECT_FALSE(shown("VehicleSelectionPanel"));
    EXPECT_EQ(plays("forwardClick"), forward + 1);
    click(c.close);
    EXPECT_FALSE(shown(c.panel));
    EXPECT_TRUE(shown("VehicleSelectionPanel"));
    EXPECT_EQ(plays("backClick"), back + 1);
  }
}

TEST_F(ControllerTest, VolumeSlidersStoreTheirValueAndTheSoundManagerAppliesIt) {
  openMenu();
  click("showSettingsPanel");
  unsigned ticks = plays("sliderSound");
  slide("musicSlider", 0.25f);
  slide("sfxSlider", 0.4f);
  EXPECT_FLOAT_EQ(prefs().getFloat("music"), 0.25f);
  EXPECT_FLOAT_EQ(prefs().getFloat("sfx"), 0.4f);
  EXPECT_FLOAT_EQ(get<engine::AudioSource>("mainMenuMusic").volume, 0.25f) << "through OnMusicOn";
  EXPECT_FLOAT_EQ(get<engine::AudioSource>("backClick").volume, 0.4f) << "through OnSfxOff";
  // One tick for each of the two slides.
  EXPECT_EQ(plays("sliderSound"), ticks + 2);
}

TEST_F(ControllerTest, ResetPutsBothVolumesBackToFullAtOnce) {
  prefs().setFloat("music", 0.2f);
  // A stored zero is a real volume, so the reset has to raise it from silence.
  prefs().setFloat("sfx", 0.0f);
  openMenu();
  click("showSettingsPanel");
  click("resetMusicAndSfx");
  EXPECT_EQ(value("musicSlider"), 1.0f);
  EXPECT_EQ(value("sfxSlider"), 1.0f);
  EXPECT_EQ(prefs().getFloat("music"), 1.0f);
  EXPECT_EQ(prefs().getFloat("sfx"), 1.0f);
  EXPECT_EQ(get<engine::AudioSource>("mainMenuMusic").volume, 1.0f);
  EXPECT_EQ(get<engine::AudioSource>("forwardClick").volume, 1.0f);
}

TEST_F(ControllerTest, QuitAsksThePlatformToQuitAfterAClick) {
  openMenu();
  click("openExitpanel");
  unsigned back = plays("backClick");
  click("QuitGame");
  EXPECT_TRUE(engine().quitRequested());
  // The engine and the device keep separate quit flags, and the click must set both.
  EXPECT_TRUE(engine::Device::quitRequested());
  EXPECT_EQ(plays("backClick"), back + 1);
}

TEST_F(ControllerTest, PendingRewardFlagsOutliveTheMenu) {
  openMenu();
  click("UgradeButton");
  EXPECT_TRUE(game::MenuButtonsManager::carUpgradeVideo);
  // No video completes before the scene changes, so nothing has cleared the flag by then.
  engine().loadScene("Game");
  frames(1);
  EXPECT_FALSE(game::MenuButtonsManager::instance.present());
  EXPECT_TRUE(game::MenuButtonsManager::carUpgradeVideo);
}

}  // namespace
