// Crossing the finish: the car stops, the next level unlocks at once, and two
// game seconds later the completion panel comes up.
#include <gtest/gtest.h>

#include "audio/soundManager.h"
#include "level/LevelFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/VehicleHooks.h"

#include <algorithm>

namespace {

using engine::Time;
using level_testing::LevelTest;

// Drives the car into the finish trigger of a started level and checks the result in two stages.
// The unlock in the store and the stopped car are checked right after the crossing; the panel, the
// analytics event and the silence come after a wait in game time. The tests then disturb that wait
// with slow motion, a pause, a second crossing or a restart. Level indexes start at 0 while event
// names start at 1, so index 1 reports "complete:M1L2".
class Completion : public LevelTest {
 protected:
  bool panelShown() { return level().levelCompletePanel->activeSelf(); }
};

TEST_F(Completion, TheFirstFinishUnlocksTheNextLevelAtOnceAndShowsThePanelTwoSecondsLater) {
  startLevel(0);  // a fresh store: level index 0, nothing unlocked
  ASSERT_EQ(prefs().getInt("unlockedLevels"), 0);
  engine::VehicleController::instance->steerInput = 0.4f;  // crossing the line in a bend
  driveInto("FinishTrigger");
  EXPECT_EQ(prefs().getInt("unlockedLevels"), 1);
  auto& car = *engine::VehicleController::instance;
  EXPECT_FALSE(car.engineRunning);
  EXPECT_FLOAT_EQ(car.brakeInput, 1.0f);
  EXPECT_FALSE(car.canControl);
  EXPECT_FLOAT_EQ(car.steerInput, 0.0f) << "a wheel left turned steers the braking car off its run-off";
  EXPECT_EQ(game::soundManager::instance->levelComplete->playCount(), 1u);
  EXPECT_TRUE(logged("Selected level on trigger in level complete"));

  // 1.9 and then 2.05 seconds bracket the two-second wait, with some room for the frames spent on
  // driving in.
  seconds(1.9);
  EXPECT_FALSE(panelShown());
  seconds(0.15);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(level().appreciationText->text, level().appreciationTextStrings[0]);
  EXPECT_FALSE(level().GameUI->activeSelf());
  EXPECT_FALSE(level().MobileDrag->activeSelf());
  EXPECT_EQ(analytics.events.back(), "complete:M1L1");
  EXPECT_EQ(Time::timeScale(), 1) << "the level keeps running behind the panel";
}

TEST_F(Completion, TheCarFallsSilentWhenThePanelShows) {
  game::installVehicleHooks();  // the car's sounds register with the sound manager
  startLevel(1);
  auto& carSounds = game::soundManager::instance->engineSounds;
  // With no registered sounds the final check would pass without proving anything.
  ASSERT_FALSE(carSounds.empty());
  auto anyEnabled = [&] {
    // An entry whose source is gone counts as silent.
    return std::any_of(carSounds.begin(), carSounds.end(), [](const auto& s) { return s && s->enabled(); });
  };
  driveInto("FinishTrigger");
  seconds(1.9);
  EXPECT_TRUE(anyEnabled()) << "the engine still runs down before the panel";
  seconds(0.15);
  ASSERT_TRUE(panelShown());
  EXPECT_FALSE(anyEnabled());
}

TEST_F(Completion, TheUnlockRuleRaisesOneStepOnlyForTheNewestLevel) {
  struct Case {
    int selected, unlocked, after;
  };
  // The unlock goes up by one only when the level played equals the stored value: 3 with 3 gives
  // 4, while replaying 4 with 10 unlocked stays at 10. Each case writes its own stored value
  // before the level starts, so the order does not matter.
  for (Case c : {Case{0, 0, 1}, {4, 10, 10}, {29, 29, 30}, {3, 3, 4}}) {
    SCOPED_TRACE("level " + std::to_string(c.selected) + " unlocked " + std::to_string(c.unlocked));
    prefs().setInt("unlockedLevels", c.unlocked);
    startLevel(c.selected);
    driveInto("FinishTrigger");
    EXPECT_EQ(prefs().getInt("unlockedLevels"), c.after);
    seconds(2.1);
    EXPECT_TRUE(panelShown()) << "panel, ads and analytics follow whether or not anything unlocked";
    EXPECT_EQ(analytics.events.back(), "complete:M1L" + std::to_string(c.selected + 1));
  }
}

TEST_F(Completion, EnteringTwiceUnlocksOnceButShowsThePanelTwice) {
  startLevel(1);
  // Level 1 matches the stored 1, so the first crossing raises it to 2. The second then compares 1
  // with 2 and changes nothing.
  prefs().setInt("unlockedLevels", 1);
  driveInto("FinishTrigger");
  car().transform().setPosition({1.5f, 2, 115});  // out of the finish ...
  // The trigger needs to see the car outside before the next overlap counts as a new entry.
  frames(2);
  driveInto("FinishTrigger");  // ... and back in
  EXPECT_EQ(prefs().getInt("unlockedLevels"), 2);
  EXPECT_EQ(loggedCount("Selected level on trigger in level complete"), 2);
  seconds(2.2);
  EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "complete:M1L2"), 2);
}

TEST_F(Completion, InSlowMotionThePanelTakesTwoAndAHalfRealSeconds) {
  startLevel(1);
  Time::setTimeScale(0.8f);
  driveInto("FinishTrigger", 1);
  // At scale 0.8, 2.4 real seconds are 1.92 game seconds, just short of two; 2.55 are 2.04, just
  // past.
  seconds(2.4);
  EXPECT_FALSE(panelShown());
  seconds(0.15);
  EXPECT_TRUE(panelShown());
}

TEST_F(Completion, APauseHoldsTheWait) {
  startLevel(1);
  driveInto("FinishTrigger", 1);
  level().pauseButton();
  // Far longer than the wait, so a timer that ran on through the pause would open the panel here.
  seconds(5);
  EXPECT_FALSE(panelShown());
  level().ResumeButton();
  seconds(2.1);
  EXPECT_TRUE(panelShown());
}

TEST_F(Completion, OtherCollidersDoNotFinish) {
  startLevel(1);
  engine::GameObject& crate = object("Crate");
  // The crate sits at the trigger's centre with a body and collider of its own, so the overlap is
  // real and only its not being the car keeps the level going.
  crate.transform().setPosition(component<engine::BoxCollider>("FinishTrigger").worldCenter());
  crate.addComponent<engine::Rigidbody>();
  crate.addComponent<engine::BoxCollider>();
  frames(2);
  seconds(2.1);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(prefs().getInt("unlockedLevels"), 0);
  EXPECT_TRUE(engine::VehicleController::instance->canControl);
}

TEST_F(Completion, RestartingFromThePauseBeforeThePanelDropsIt) {
  startLevel(1);
  driveInto("FinishTrigger", 1);
  level().pauseButton();
  level().RestartButton();
  // Long enough for the old level's wait to have ended, had it survived the restart. The missing
  // analytics event confirms that it did not fire unseen.
  seconds(2.1);
  EXPECT_EQ(engine().sceneName(), "Game");
  EXPECT_FALSE(panelShown()) << "the new level has its own panel, still closed";
  EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "complete:M1L2"), 0);
}

}  // namespace
