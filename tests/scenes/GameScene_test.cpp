// What the "Game" scene holds and how its pieces are wired to the level controller.
#include "scenes/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/soundManager.h"
#include "level/FireCallback.h"
#include "level/LevelFixture.h"
#include "level/Offset.h"
#include "level/Respawn.h"
#include "level/RespawnCar.h"
#include "level/cameraShakeZone.h"
#include "level/carCollisionDetection.h"
#include "level/caronfire.h"
#include "level/slomoCollider.h"
#include "platform/audio/AudioSource.h"
#include "platform/fx/Animator.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/HudController.h"
#include "scenes/Scenes.h"

namespace {

using game::gameManager;
using level_testing::LevelTest;

class GameScene : public LevelTest {};

TEST_F(GameScene, EveryReferencedObjectIsNamedAfterItsField) {
  startLevel(1);
  for (const char* name : {"gameManager", "soundManager", "GameUI", "MobileDrag", "gasPedal", "brakePedal", "steerLeft",
                           "steerRight", "pauseButton", "slider", "levelNbrText", "scoreText", "restartBtn",
                           "levelPausePanel", "levelPausePanel/ResumeButton", "levelPausePanel/homeButton",
                           "levelPausePanel/RestartButton", "levelPausePanel/musicSlider", "levelPausePanel/sfxSlider",
                           "levelCompletePanel", "levelCompletePanel/NextButton", "levelCompletePanel/homeButton",
                           "levelCompletePanel/RestartButton", "levelCompletePanel/appreciationText", "LoadingScreen",
                           "skipCutScene", "carsTimeline", "levels"}) {
    EXPECT_NO_THROW(find(name)) << name;
  }
  // Finding a name proves only that the object exists. These lines compare the controller's own
  // references with the objects found, so a field wired to another object fails.
  EXPECT_EQ(level().slider.get(), find("slider").getComponent<engine::Slider>());
  EXPECT_EQ(level().appreciationText.get(), find("appreciationText").getComponent<engine::Text>());
  EXPECT_EQ(level().LoadingScreen.get(), &find("LoadingScreen"));
}

TEST_F(GameScene, CutSceneObjectsHaveTheirRoles) {
  startLevel(1);
  // The order counts as well as the names, because entries are reached by index, as with kRig and
  // kProp. A new entry put in the middle would shift the role of those after it.
  const std::vector<std::string> names = {"CutSceneRig", "CutSceneCamera",    "CutSceneProp", "DriveCamera",
                                          "PedalControls", "SteerControls",  "Dashboard",    "StartHint",
                                          "CinematicCameraRig", "skipCutScene", "DirectionalLight", "LetterboxBars"};
  // Stops the test on a size mismatch, so the loop below can't index past the end of the
  // controller's list.
  ASSERT_EQ(level().cutscene.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(level().cutscene[i]->name, names[i]) << i;
  engine::GameObject& rig = *level().cutscene[gameManager::kRig];
  ASSERT_TRUE(rig.getComponent<engine::Animator>());
  const engine::AnimationClip& clip = rig.getComponent<engine::Animator>()->states.at("cutScene");
  EXPECT_FLOAT_EQ(clip.length, 9);
  // The clip moves child 1 of the rig, and the camera is checked below to be the first child of
  // that same object, so it is carried along by the movement.
  EXPECT_EQ(clip.childIndex, 1) << "the clip flies the camera dolly";
  EXPECT_EQ(rig.transform().child(1).child(0).gameObject().name, "CutSceneCamera");
  EXPECT_TRUE(find("gasPedal").getComponent<engine::HudController>()->isGas);
  EXPECT_EQ(find("Dashboard").getComponent<engine::DashboardDisplay>()->restartBtn.get(), &find("restartBtn"));
}

// The fly-over shows its prop, a banner, over the start line of the course it
// opens, wherever that course stands in the world.
TEST_F(GameScene, TheCutScenePropHangsOverTheStartLine) {
  startLevel(0, 0, game::buildLevelFileCourse);
  seconds(0.1);  // the fly-over has begun
  const engine::GameObject& prop = *level().cutscene[gameManager::kProp];
  const auto& banner = *prop.getComponent<engine::MeshRenderer>();
  ASSERT_TRUE(banner.enabled());
  // Takes the middle of the banner's mesh into world space, since the object's own origin may lie
  // elsewhere, and subtracts the marker's position. With a marker at (100, 2, 40) and a banner
  // centre at (100.5, 10, 44), the offset is (0.5, 8, 4), which passes the limits below wherever
  // the course stands.
  const engine::Vec3 over = prop.transform().transformPoint(banner.center) - find("StartMarker").transform().position();
  EXPECT_NEAR(over.x, 0, 1);
  EXPECT_GT(over.y, 5) << "below the car's roof";
  EXPECT_LT(over.y, 15);
  EXPECT_LT(std::abs(over.z), 10);
}

TEST_F(GameScene, ThreeCarsAndThirtyCourses) {
  startLevel(3, 1);
  ASSERT_EQ(level().carsTimeline.size(), 3u);
  for (auto& car : level().carsTimeline) {
    EXPECT_EQ(car->tag, "startPoint");
    EXPECT_EQ(car->transform().child(0).gameObject().tag, "Player");
    // The lookup goes through the car's path because each of the three cars has a child called
    // CarFire, and the bare name would not tell them apart.
    EXPECT_FALSE(find(car->path() + "/CarFire").activeSelf());
  }
  ASSERT_EQ(level().levels.size(), 30u);
  // One text for each course, so the two lists must grow together.
  ASSERT_EQ(level().appreciationTextStrings.size(), 30u);
  // The list counts from zero and the names from one, so index 29 is Level30.
  EXPECT_EQ(level().levels[29]->name, "Level30");
  // The car stands on its course's start line.
  engine::Vec3 start = engine().findWithTag("mapStarting")->transform().position();
  // The car's origin does not coincide with the marker: a distance from 0.31 to 0.51 passes, so a
  // car dropped exactly on the marker's position would fail.
  EXPECT_NEAR(engine::distance(car().transform().position(), start), 0.41f, 0.1f);
}

TEST_F(GameScene, SoundSourcesPlayTheirClips) {
  startLevel(1);
  auto& s = *game::soundManager::instance;
  EXPECT_EQ(s.mainMenuMusic->clip, "music_game");
  EXPECT_TRUE(s.mainMenuMusic->isPlaying());
  EXPECT_EQ(s.backClick->clip, "click");
  EXPECT_EQ(s.forwardClick->clip, "click");
  EXPECT_EQ(s.levelComplete->clip, "jingle");
  EXPECT_EQ(s.crashSound->clip, "crash");
  EXPECT_EQ(s.crashSound1->clip, "crash");
  EXPECT_EQ(s.chopperSound->clip, "chopper");
  EXPECT_EQ(s.sliderSound->clip, "slider_tick");
  // The listener list belongs to the class and not to one controller, so a listener left over from
  // an earlier scene would raise the count above one.
  EXPECT_EQ(game::gameManager::OnSfxOfff.size(), 1u) << "the sound manager listens to the level";
}

TEST_F(GameScene, CourseVolumesCarryTheirTriggers) {
  startLevel(1);
  // The lookup is itself the check for the components that have no field to compare: it is
  // expected to throw if the object or the component is absent.
  EXPECT_NO_THROW(component<game::carCollisionDetection>("FinishTrigger"));
  EXPECT_NO_THROW(component<game::Respawn>("Checkpoint1"));
  EXPECT_NO_THROW(component<game::RespawnCar>("RespawnVolume1"));
  EXPECT_TRUE(component<game::slomoCollider>("SlowMotionZone1").particles);
  EXPECT_EQ(component<game::caronfire>("Fire1").fires.size(), 3u);
  EXPECT_NO_THROW(component<game::FireCallback>("Fire1"));
  EXPECT_TRUE(component<engine::ParticleSystem>("Fire1").sendCollisionMessages);
  EXPECT_EQ(component<game::Offset>("FireOut1").Steams.size(), 3u);
  EXPECT_TRUE(component<game::cameraShakeZone>("CameraShake1").shaker);
}

TEST_F(GameScene, TheStuckCarButtonRespawns) {
  startLevel(1);
  // The handle is taken before the click because level() would give the new controller afterwards.
  // It turns false once the object it refers to is destroyed, which shows that the level was
  // rebuilt and the car not merely moved.
  engine::Handle<gameManager> first(&level());
  find("restartBtn").setActive(true);
  input().queueClick(find("restartBtn"));
  frames(2);
  EXPECT_FALSE(first) << "no checkpoint yet: the level started over";
}

TEST_F(GameScene, TheStartHintGoesAtTheFirstPressOfTheGas) {
  startLevel(1);
  // Two seconds without input show that time alone does not remove the hint.
  seconds(2);
  EXPECT_TRUE(find("StartHint").activeInHierarchy()) << "waiting for the player";
  input().queuePress(find("gasPedal"));
  // The frame between press and release lets the press be seen as held before it ends.
  frames(1);
  input().queueRelease(find("gasPedal"));
  seconds(1);
  EXPECT_FALSE(find("StartHint").activeInHierarchy()) << "gone for good once the gas was pressed";

  find("restartBtn").setActive(true);
  input().queueClick(find("restartBtn"));  // no checkpoint yet: back to the start line
  frames(2);
  // The reload builds a new hint, so having dismissed the old one does not carry over into the
  // restarted level.
  EXPECT_TRUE(find("StartHint").activeInHierarchy()) << "the level started over";
}

TEST_F(GameScene, AnUnusableLevelFileFallsBackToTheTestCourse) {
  engine::GameObject& root = object("Level100");
  // Index 99 lies beyond the game's 30 courses. The message counts levels from one, so the same
  // index is reported as level 100.
  game::BuiltCourse built = game::buildLevelFileCourse(root, 99, {});
  EXPECT_TRUE(built.finishTrigger);
  EXPECT_TRUE(errorMentions("level 100 uses the test course"));
  // The fallback leaves the course's root inactive too, so building a course does not by itself
  // put it in play.
  EXPECT_FALSE(root.activeSelf());
}

TEST_F(GameScene, TheGameRegisteredForTheAppIsThisScene) {
  // Uses the app's own scene registration in place of the fixture's startLevel, so a wrong builder
  // registered under "Game" would show here.
  game::registerScenes(engine());
  // The stored level counts from zero: 2 must give the label LEVEL 3 and switch on levels[2].
  prefs().setInt("selectedLevel", 2);
  engine().loadScene("Game");
  frames(2);
  // Must hold before the lines below, which read through the controller.
  ASSERT_TRUE(game::gameManager::instance);
  EXPECT_EQ(level().levelNbrText->text, "LEVEL 3");
  EXPECT_TRUE(level().levels[2]->activeSelf());
}

}  // namespace
