// The level's pause panel, completion-panel buttons and volume sliders, driven
// by clicks and slides through the input system as a player would.
#include <gtest/gtest.h>

#include "audio/soundManager.h"
#include "level/LevelFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace {

using engine::Time;
using level_testing::LevelTest;

class LevelMenus : public LevelTest {
 protected:
  // The name is looked up at the time of the click, so after a reload it finds the new scene's
  // object. The frame then lets the click take effect before the caller checks anything.
  void click(const std::string& name) {
    input().queueClick(find(name));
    frames(1);
  }
  engine::Handle<game::gameManager> firstLevel_;
  // Call this after startLevel and before the action that reloads. With nothing remembered the
  // handle is empty, and reloaded() would be true as soon as a level exists.
  void rememberLevel() { firstLevel_ = &level(); }
  // A reload destroys the level controller and builds a new one.
  bool reloaded() { return !firstLevel_ && game::gameManager::instance; }
};

TEST_F(LevelMenus, PauseStopsTimeAndResumeBringsTheDrivingBack) {
  startLevel(1);
  auto& engineSound = *find("soundManager").getComponent<game::soundManager>();
  engine::GameObject& extra = object("CarHum");
  auto& hum = extra.addComponent<engine::AudioSource>();
  // Registered before the pause, because pausing and resuming are expected to switch registered
  // sources off and on.
  engineSound.registerEngineSound(hum);

  click("pauseButton");
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(level().levelPausePanel->activeSelf());
  EXPECT_FALSE(level().GameUI->activeSelf());
  EXPECT_FALSE(level().MobileDrag->activeSelf());
  EXPECT_FALSE(level().enableControls);
  EXPECT_FALSE(hum.enabled());
  // The click sound is counted across the whole test: one for the pause button here, two once
  // resume has been clicked.
  EXPECT_EQ(engineSound.backClick->playCount(), 1u);

  click("ResumeButton");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(level().levelPausePanel->activeSelf());
  EXPECT_TRUE(level().GameUI->activeSelf());
  EXPECT_TRUE(level().MobileDrag->activeSelf());
  EXPECT_TRUE(level().enableControls);
  EXPECT_TRUE(hum.enabled());
  EXPECT_EQ(engineSound.backClick->playCount(), 2u);
}

TEST_F(LevelMenus, HomeOpensTheMenuOnTheFurthestUnlockedLevel) {
  struct Case {
    int unlocked;
    int selected;
  };
  // The menu's selection is the unlocked count held to the last index: 30 gives 29, while 7 and 0
  // stay as they are. The level being played is 2, so a selection left untouched would fail all
  // three cases.
  for (Case c : {Case{30, 29}, {7, 7}, {0, 0}}) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
    prefs().setInt("unlockedLevels", c.unlocked);
    startLevel(2);
    click("pauseButton");
    click("levelPausePanel/homeButton");
    EXPECT_TRUE(level().LoadingScreen->activeSelf());
    // The two checks bracket the wait before leaving: still in the level after 1.9 s, in the menu
    // after 2.1 s.
    seconds(1.9);  // real time: it runs while the game is paused
    EXPECT_EQ(engine().sceneName(), "Game");
    seconds(0.2);
    EXPECT_EQ(engine().sceneName(), "MainMenu");
    EXPECT_EQ(prefs().getInt("selectedLevel"), c.selected);
    EXPECT_EQ(Time::timeScale(), 1) << "home while paused opens the menu running";
  }
}

TEST_F(LevelMenus, HomeKeepsTheCheckpoint) {
  startLevel(2);
  prefs().setFloat("playerX", 4.5f);
  // Calls the handler directly on a running level, so this covers leaving without a pause. The
  // checkpoint was written straight into the store, with no driving needed.
  level().homeButton();
  seconds(2.2);
  EXPECT_FLOAT_EQ(prefs().getFloat("playerX"), 4.5f);
}

TEST_F(LevelMenus, RestartClearsTheCheckpointAndReloadsTheLevel) {
  startLevel(3);
  rememberLevel();
  prefs().setFloat("playerX", 4.5f);
  prefs().setFloat("playerY", 1.0f);
  prefs().setFloat("playerZ", 60.0f);
  click("pauseButton");
  click("levelPausePanel/RestartButton");
  seconds(2.1);
  // The scene is called "Game" before and after, so the name alone cannot show a restart; the
  // destroyed controller does.
  EXPECT_TRUE(reloaded());
  EXPECT_EQ(engine().sceneName(), "Game");
  EXPECT_EQ(prefs().getInt("selectedLevel"), 3);
  for (const char* key : {"playerX", "playerY", "playerZ"}) EXPECT_EQ(prefs().getFloat(key), 0.0f) << key;
  EXPECT_EQ(Time::timeScale(), 1) << "the new level runs";
}

TEST_F(LevelMenus, NextRaisesTheLevelUpToTheLast) {
  struct Case {
    int playing;
    const char* scene;
    int selected;
  };
  // Indices end at 29. Playing 5 leads to 6 and 28 leads to 29, but 29 has no successor, so it
  // leads to the menu and the selection stays at 29.
  for (Case c : {Case{5, "Game", 6}, {28, "Game", 29}, {29, "MainMenu", 29}}) {
    SCOPED_TRACE("playing " + std::to_string(c.playing));
    startLevel(c.playing);
    prefs().setFloat("playerX", 4.5f);
    // Opened by hand in place of driving to the finish, so that its button can be clicked.
    level().levelCompletePanel->setActive(true);
    click("levelCompletePanel/NextButton");
    seconds(2.1);
    EXPECT_EQ(engine().sceneName(), c.scene);
    EXPECT_EQ(prefs().getInt("selectedLevel"), c.selected);
    EXPECT_EQ(prefs().getFloat("playerX"), 0.0f);
    // The line carries the index that was just played, not the raised one.
    EXPECT_TRUE(logged("Selected level" + std::to_string(c.playing)));
    // The menu scene is registered empty, so there is no level controller to ask after the last
    // level.
    if (std::string(c.scene) == "Game") {
      EXPECT_EQ(level().selectedLevel, c.selected) << "the new level reads the raised index";
    }
  }
}

TEST_F(LevelMenus, VolumeSlidersStoreAndApplyTheirValue) {
  startLevel(1);
  auto& sounds = *game::soundManager::instance;
  click("pauseButton");
  // Both slides are made while the game is paused, so they have to work with the time scale at 0.
  // The two values differ, which would show up a mix-up between music and effects.
  input().queueSlide(find("musicSlider"), 0.3f);
  input().queueSlide(find("sfxSlider"), 0.6f);
  frames(1);
  EXPECT_FLOAT_EQ(prefs().getFloat("music"), 0.3f);
  EXPECT_FLOAT_EQ(prefs().getFloat("sfx"), 0.6f);
  EXPECT_FLOAT_EQ(sounds.mainMenuMusic->volume, 0.3f);
  EXPECT_FLOAT_EQ(sounds.backClick->volume, 0.6f);
  EXPECT_FLOAT_EQ(sounds.levelComplete->volume, 0.6f);
  // One sound for each of the two slides.
  EXPECT_EQ(sounds.sliderSound->playCount(), 2u);
}

}  // namespace
