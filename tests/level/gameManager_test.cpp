// The level controller: what a level shows when it starts, the opening cut
// scene of levels 1, 5 and 10, the progress bar and the controls flag.
#include "level/gameManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "audio/soundManager.h"
#include "level/LevelFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/fx/Animator.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/vehicle/DriveCamera.h"

namespace {

using game::gameManager;
using level_testing::LevelTest;

class LevelStart : public LevelTest {
 protected:
  // The cut scene's objects and the driving controls share one array, and the gameManager
  // constants are the indices into it.
  bool cutActive(int index) { return level().cutscene[index]->activeSelf(); }
};

TEST_F(LevelStart, ShowsTheChosenCourseCarAndTexts) {
  // Stored before the level starts, because the score text is expected to show it without any
  // later update.
  prefs().setInt("score", 120);
  // Level and car are counted from 0 here, while the texts and the start event count levels from
  // 1: index 9 is "LEVEL 10" and "L10". The car event keeps the 0-based number.
  startLevel(9, 2);
  for (int i = 0; i < game::kLevelCount; ++i) EXPECT_EQ(level().levels[i]->activeSelf(), i == 9) << "course " << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(level().carsTimeline[i]->activeSelf(), i == 2) << "car " << i;
  EXPECT_EQ(level().levelNbrText->text, "LEVEL 10");
  EXPECT_EQ(level().scoreText->text, " Score 120 ");
  EXPECT_TRUE(level().GameUI->activeSelf());
  EXPECT_EQ(engine::DriveCamera::instance->cameraMode, engine::DriveCamera::ThirdPerson);
  // The whole list is compared, so an extra event, a repeated one or a changed order fails as
  // well.
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"start:M1L10", "custom:Cars2"}));
  // The message after the check is evaluated only when the check fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(engine_->log().errors().empty()) << engine_->log().errors().front();
}

TEST_F(LevelStart, SlidersShowTheStoredVolumes) {
  prefs().setFloat("music", 0.25f);
  prefs().setFloat("sfx", 0.75f);
  startLevel(1);
  EXPECT_FLOAT_EQ(level().musicSlider->value(), 0.25f);
  EXPECT_FLOAT_EQ(level().sfxSlider->value(), 0.75f);
  // Setting the sliders from the stored volumes must not pass for a player's move, which would
  // make the slider sound at each level start.
  EXPECT_EQ(game::soundManager::instance->sliderSound->playCount(), 0u) << "showing a volume is not moving the slider";
}

TEST_F(LevelStart, OnlyLevelsOneFiveAndTenPlayTheCutScene) {
  struct Case {
    int level;
    bool cutScene;
  };
  // Indices 0, 4 and 9 are levels 1, 5 and 10. The others are mostly their direct neighbours,
  // where an index off by one would show, and 29 is the last level.
  for (Case c : {Case{0, true}, {4, true}, {9, true}, {1, false}, {3, false}, {5, false}, {8, false}, {10, false},
                 {29, false}}) {
    SCOPED_TRACE("level index " + std::to_string(c.level));
    startLevel(c.level);
    seconds(0.1);
    EXPECT_EQ(level().enableControls, !c.cutScene);
    EXPECT_EQ(cutActive(gameManager::kSkipButton), c.cutScene);
    EXPECT_EQ(cutActive(gameManager::kCutSceneView), c.cutScene);
    EXPECT_EQ(cutActive(gameManager::kDriveCamera), !c.cutScene);
    EXPECT_EQ(cutActive(gameManager::kPedals), !c.cutScene);
  }
}

TEST_F(LevelStart, CutSceneStagesTheRigAndHandsOverAfterNineSeconds) {
  startLevel(4);
  seconds(0.1);
  engine::GameObject& rig = *level().cutscene[gameManager::kRig];
  EXPECT_TRUE(rig.activeSelf());
  EXPECT_EQ(rig.getComponent<engine::Animator>()->currentState(), "cutScene");
  EXPECT_TRUE(rig.getComponent<engine::Animator>()->enabled());
  engine::Transform& helicopter = rig.transform().child(0);
  EXPECT_NEAR(helicopter.position().x, 307.04f, 1e-3f);
  EXPECT_NEAR(helicopter.position().z, -48.52f, 1e-3f);
  engine::GameObject& prop = *level().cutscene[gameManager::kProp];
  EXPECT_TRUE(prop.getComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(prop.getComponent<engine::MeshCollider>()->enabled());
  EXPECT_FALSE(cutActive(gameManager::kStartHint));
  EXPECT_TRUE(cutActive(gameManager::kLetterbox));

  seconds(8.8);  // 8.9 s in: the hand-over is due at 9.03 s
  EXPECT_FALSE(level().enableControls);
  // This makes 9.1 s, just past the hand-over, so the two waits pin its time to within 0.2 s.
  seconds(0.2);
  EXPECT_TRUE(level().enableControls);
  EXPECT_FALSE(cutActive(gameManager::kSkipButton));
  EXPECT_FALSE(cutActive(gameManager::kLetterbox));
  EXPECT_TRUE(cutActive(gameManager::kDashboard));
  EXPECT_TRUE(cutActive(gameManager::kCinematicRig));
  EXPECT_NEAR(rig.getComponent<engine::Animator>()->normalizedTime(), 9.0f, 0.05f);
  EXPECT_EQ(level().player.get(), engine().findWithTag("startPoint"));
}

TEST_F(LevelStart, SkipStartsDrivingAtOnceAndTheDueHandOverRunsAgain) {
  startLevel(0);
  seconds(2);
  input().queueClick(find("skipCutScene"));
  // A queued click is delivered by the next frame, so nothing has changed until this one has run.
  frames(1);
  EXPECT_TRUE(level().enableControls);
  EXPECT_FALSE(cutActive(gameManager::kSkipButton));

  // Whatever happened since, the hand-over still due at 9.03 s switches driving on again.
  level().enableControls = false;
  // The skip has already switched these on. They are put back off by hand so that only the delayed
  // hand-over can account for their return.
  level().cutscene[gameManager::kDashboard]->setActive(false);
  level().cutscene[gameManager::kDriveCamera]->setActive(false);
  seconds(6.9);  // about 8.95 s in
  EXPECT_FALSE(cutActive(gameManager::kDashboard));
  // About 9.1 s in. The skip does not cancel the routine that is waiting, so code that turns the
  // controls off after a skip can see them come back on at this point.
  seconds(0.2);
  EXPECT_TRUE(level().enableControls);
  EXPECT_TRUE(cutActive(gameManager::kDashboard));
  EXPECT_TRUE(cutActive(gameManager::kDriveCamera));
}

TEST_F(LevelStart, APauseHoldsTheCutScene) {
  startLevel(0);
  seconds(1);
  input().queueClick(find("pauseButton"));
  seconds(20);
  input().queueClick(find("ResumeButton"));
  frames(1);
  // Game time now stands near 8.9 s, although almost 29 real seconds have passed. The next 0.3 s
  // takes it beyond 9.03 s.
  seconds(7.9);
  EXPECT_TRUE(cutActive(gameManager::kSkipButton)) << "the hand-over waits out the paused 20 s";
  seconds(0.3);
  EXPECT_FALSE(cutActive(gameManager::kSkipButton));
}

TEST_F(LevelStart, ProgressBarReadsThirtyOnTheStartLine) {
  startLevel(1);
  frames(2);
  EXPECT_FLOAT_EQ(level().slider->minValue(), 0);
  EXPECT_NEAR(level().slider->maxValue(), level().maxValue, 1e-4f);
  // The small tolerance leaves room for the car to settle during the two frames.
  EXPECT_NEAR(level().slider->value(), 30, 0.1f);
}

TEST_F(LevelStart, ProgressBarIsFullOnACourseShorterThanThirty) {
  startLevel(1, 0, [](engine::GameObject& root, int, const game::CourseAttachments& attach) {
    game::CourseFile course;
    course.pieces = {{game::PieceKind::Box, {0, -0.5f, 10}, {10, 1, 30}, {}, {}}};
    // The finish at z 20 gives a maxValue of 20, less than the 30 the bar opens with on a longer
    // course. The value has to stop at the maximum, so the bar is full from the start.
    course.finish = {{0, 0, 20}, {10, 4, 2}, {}};
    return game::buildCourse(course, root, attach);
  });
  frames(2);
  EXPECT_NEAR(level().maxValue, 20, 1e-4f);
  EXPECT_FLOAT_EQ(level().slider->value(), level().slider->maxValue());
}

TEST_F(LevelStart, DrivingControlsFollowTheControlsFlagEveryFrame) {
  startLevel(1);
  // Only the field is written, with no call to announce it, so the frame that follows has to read
  // the flag and switch the pedals and the steering to match.
  level().enableControls = false;
  frames(1);
  EXPECT_FALSE(level().cutscene[gameManager::kPedals]->activeSelf());
  EXPECT_FALSE(level().cutscene[gameManager::kSteering]->activeSelf());
  level().enableControls = true;
  frames(1);
  EXPECT_TRUE(level().cutscene[gameManager::kPedals]->activeSelf());
  EXPECT_TRUE(level().cutscene[gameManager::kSteering]->activeSelf());
}

TEST_F(LevelStart, CrashSoundsFollowTheEffectsVolumeEveryFrame) {
  startLevel(1);
  // The preference changes while the level is running, so a volume read once at the start would
  // miss it. Both crash sources must follow.
  prefs().setFloat("sfx", 0.3f);
  frames(1);
  EXPECT_FLOAT_EQ(game::soundManager::instance->crashSound->volume, 0.3f);
  EXPECT_FLOAT_EQ(game::soundManager::instance->crashSound1->volume, 0.3f);
}

TEST_F(LevelStart, ACourseWithoutMarkersIsReportedOnceAndTheLevelRuns) {
  startLevel(1, 0, [](engine::GameObject& root, int, const game::CourseAttachments&) {
    // With the root switched off, a search for active objects by tag finds nothing on the course.
    // The builder still returns a course, so the level goes on starting without its markers.
    root.setActive(false);
    return game::BuiltCourse{&root};
  });
  // Several frames, so that a search repeated in every frame would log its error several times and
  // break the count below.
  frames(5);
  EXPECT_TRUE(errorMentions("no active object tagged 'endPoint'"));
  EXPECT_TRUE(errorMentions("no active object tagged 'mapStarting'"));
  int endPointErrors = 0;
  for (const auto& e : engine_->log().errors()) endPointErrors += e.find("'endPoint'") != std::string::npos;
  EXPECT_EQ(endPointErrors, 1);
  EXPECT_TRUE(level().enableControls);
}

// A damaged preference file must not leave a level with no course or no car: play
// reads such values as level 1 and car 0, and the stored values stay as they were.
TEST_F(LevelStart, StoredLevelOrCarOutOfRangePlaysLevelOneWithTheFirstCar) {
  struct Case {
    int level;  // 0-based, as stored
    int car;
  };
  // 30 and -1 are the first values past either end, and the extremes would overflow in careless
  // arithmetic, such as adding 1 to INT_MAX for the level text. Level and car are judged apart:
  // level 3 with car -1 still plays level 4, only with the first car.
  for (const Case c : {Case{30, 0}, Case{-1, 0}, Case{0, 7}, Case{3, -1}, Case{INT_MAX, INT_MAX},
                       Case{INT_MIN, INT_MIN}}) {
    SCOPED_TRACE("selectedLevel " + std::to_string(c.level) + ", MySelectedCar " + std::to_string(c.car));
    startLevel(c.level, c.car);
    // The expected level is worked out here by the same rule: 3 stays 3, while 30, -1 and both
    // extremes become 0.
    const int played = c.level >= 0 && c.level < 30 ? c.level : 0;
    EXPECT_TRUE(level().levels[played]->activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(level().carsTimeline[i]->activeSelf(), i == 0) << "car " << i;
    EXPECT_TRUE(level().player.present()) << "a car to drive";
    EXPECT_EQ(level().levelNbrText->text, "LEVEL " + std::to_string(played + 1));
    EXPECT_EQ(prefs().getInt("selectedLevel"), c.level);
    EXPECT_EQ(prefs().getInt("MySelectedCar"), c.car);
    EXPECT_TRUE(engine_->log().errors().empty()) << engine_->log().errors().front();
  }
}

}  // namespace
