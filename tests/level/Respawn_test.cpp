// Checkpoints store where the car was; respawn volumes put it back there, or
// start the level over when no checkpoint was reached.
#include <gtest/gtest.h>

#include <cmath>

#include "level/LevelFixture.h"
#include "level/LevelText.h"
#include "level/Respawn.h"
#include "platform/core/Time.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/DriveCamera.h"

namespace {

using engine::RigidbodyConstraints;
using engine::Time;
using engine::Vec3;
using level_testing::LevelTest;

// The test course with a second checkpoint further on: "Checkpoint1" at z 30, "Checkpoint2" at z 100.
game::BuiltCourse twoCheckpoints(engine::GameObject& root, int level, const game::CourseAttachments& attach) {
  // The ordinary test course is built first and then added to, so its own checkpoint and respawn
  // volume remain in place.
  game::BuiltCourse built = game::buildTestCourse(root, level, attach);
  engine::GameObject& second = root.engine().createObject("Checkpoint2", &root);
  second.transform().setLocalPosition({0, 2, 100});
  auto& box = second.addComponent<engine::BoxCollider>();
  // With a depth of 2 around z 100, the volume spans z 99 to 101 in the root's space.
  box.size = {12, 4, 2};
  // As a trigger it reports the car's entry without blocking the road.
  box.isTrigger = true;
  attach.checkpoint(second, {});
  return built;
}

// The courses run along their own x = 0, and a stored x of exactly 0.0 means "no checkpoint".
constexpr Vec3 kOffCentre{1.5f, 0, 0};

class Checkpoints : public LevelTest {
 protected:
  engine::Handle<game::gameManager> first_;
  // Each test calls this first: it loads the two-checkpoint course and remembers its controller.
  // Without it first_ would be empty, and reloaded() could not tell a new level from the old one.
  void start() {
    startLevel(1, 0, twoCheckpoints);
    first_ = &level();
  }
  // A reload destroys the level controller and builds a new one.
  bool reloaded() {
    // A frame runs first so that a reload requested just before can happen. Asking therefore moves
    // the game on, so checks that depend on the exact moment belong ahead of it.
    frames(1);
    return !first_ && game::gameManager::instance;
  }
  Vec3 stored() { return {prefs().getFloat("playerX"), prefs().getFloat("playerY"), prefs().getFloat("playerZ")}; }
};

// Where along the course the car crossed, on the checkpoint's middle: a car put
// back near the edge of a narrow road would fall off it again at once.
TEST_F(Checkpoints, PassingOneStoresWhereTheCarCrossedOnTheRoadsMiddle) {
  start();
  const Vec3 gate = component<engine::BoxCollider>("Checkpoint1").worldCenter();
  // The car enters 1.5 to the side and 0.4 past the middle. The sideways offset must be dropped
  // from the stored position and the one along the road kept, within the little the car moves in
  // two frames.
  driveInto("Checkpoint1", 2, kOffCentre + Vec3{0, 0, 0.4f});
  const Vec3 at = stored();
  const Vec3 car = this->car().transform().position();
  EXPECT_NEAR(at.x, gate.x, 1e-3f);
  EXPECT_NEAR(at.y, car.y, 0.05f);
  EXPECT_NEAR(at.z, gate.z + 0.4f, 0.5f);
  EXPECT_TRUE(logged("PLAYER_POSITION_RESPAWN: " + game::levelText::number(at.x)));
}

TEST_F(Checkpoints, ACarOnTheCoursesCentreLineKeepsItsCheckpoint) {
  start();
  driveInto("Checkpoint1");  // straight down the middle, as a straight start drives
  // Even a car exactly on the centre line must store something other than 0.0, or the respawn
  // below would start the level over.
  EXPECT_NE(prefs().getFloat("playerX"), 0.0f);
  driveInto("RespawnVolume1", 1);
  EXPECT_FALSE(reloaded());
}

TEST_F(Checkpoints, RespawnBeforeAnyCheckpointStartsTheLevelOver) {
  start();
  driveInto("RespawnVolume1");
  EXPECT_TRUE(reloaded());
  EXPECT_TRUE(logged("PLAYER_POSITION: 0"));
}

TEST_F(Checkpoints, ACheckpointAtXZeroCountsAsNone) {
  start();
  // Height and distance hold real values, so x alone decides that there is no checkpoint.
  prefs().setFloat("playerX", 0.0f);
  prefs().setFloat("playerY", 3.0f);
  prefs().setFloat("playerZ", 40.0f);
  driveInto("RespawnVolume1");
  EXPECT_TRUE(reloaded());
}

TEST_F(Checkpoints, TheLastCheckpointPassedWinsWhateverTheOrder) {
  start();
  // The farther checkpoint at z 100 is passed first and the nearer one at z 30 last; the store
  // must hold the z of 30, not the greater distance.
  driveInto("Checkpoint2", 2, kOffCentre);
  driveInto("Checkpoint1", 2, kOffCentre);
  const Vec3 checkpoint = stored();
  EXPECT_NEAR(checkpoint.z, 30, 0.5f);
  // One frame is enough for the entry to be noticed, and it leaves the car little time to move
  // before its position is compared.
  driveInto("RespawnVolume1", 1);
  EXPECT_FALSE(reloaded());
  EXPECT_NEAR(car().transform().position().z, checkpoint.z, 1e-3f);
  EXPECT_NEAR(car().transform().position().x, checkpoint.x, 1e-3f);
}

TEST_F(Checkpoints, ARespawnedCarFacesTheCourseAndIsHeldForAMoment) {
  start();
  // Set by hand to a running clock, so that the reset by the respawn is visible.
  engine::DashboardDisplay::carStarts = true;
  engine::DashboardDisplay::time = 120.0f;
  // Far enough off the centre line that a stored x of exactly 0.0 cannot happen.
  driveInto("Checkpoint1", 2, kOffCentre);
  ASSERT_NE(prefs().getFloat("playerX"), 0.0f);
  const Vec3 checkpoint = stored();
  // Tilted and turned well away from the course, so the checks on the angles cannot pass by
  // chance.
  car().transform().setRotation(engine::Quat::euler(20, 140, 35));
  driveInto("RespawnVolume1", 1);

  EXPECT_EQ(carBody().constraints, RigidbodyConstraints::FreezeAll);
  EXPECT_FALSE(static_cast<bool>(engine::DashboardDisplay::carStarts));
  EXPECT_EQ(static_cast<float>(engine::DashboardDisplay::time), 0.0f);
  const Vec3 euler = car().transform().eulerAngles();
  // The heading is a fixed one along the course, not the 140 degrees the car had before.
  EXPECT_NEAR(euler.y, 0.9f, 1e-3f);
  // Angles may come back just below 360, and this wraps them to around zero: 359.9995 becomes
  // 539.9995, then 179.9995 after the modulo, then -0.0005.
  EXPECT_NEAR(std::fmod(euler.x + 180, 360) - 180, 0, 1e-3f);
  EXPECT_NEAR(std::fmod(euler.z + 180, 360) - 180, 0, 1e-3f);

  // The hold ends between the two checks: still frozen after 0.25 s, free again after 0.35 s.
  seconds(0.25);
  EXPECT_EQ(carBody().constraints, RigidbodyConstraints::FreezeAll);
  EXPECT_NEAR(engine::distance(car().transform().position(), checkpoint), 0, 1e-3f) << "held where it was put";
  seconds(0.1);
  EXPECT_EQ(carBody().constraints, RigidbodyConstraints::None);
  EXPECT_TRUE(logged("RespawnCollidedWithPlayer"));
}

TEST_F(Checkpoints, APauseLengthensTheHold) {
  start();
  driveInto("Checkpoint1", 2, kOffCentre);
  driveInto("RespawnVolume1", 1);
  level().pauseButton();
  // A full second is longer than the hold, yet the car stays frozen because the hold counts game
  // time, which stands still during a pause.
  seconds(1);
  EXPECT_EQ(carBody().constraints, RigidbodyConstraints::FreezeAll);
  level().ResumeButton();
  seconds(0.35);
  EXPECT_EQ(carBody().constraints, RigidbodyConstraints::None);
}

TEST_F(Checkpoints, ALooseObjectInARespawnVolumeEndsSlowMotionButLeavesTheCar) {
  start();
  driveInto("Checkpoint1", 2, kOffCentre);
  // Slow motion is set up by hand as a time scale together with a camera mode, and the respawn
  // volume has to undo both.
  Time::setTimeScale(0.8f);
  engine::DriveCamera::instance->cameraMode = engine::DriveCamera::Cinematic;
  const Vec3 carAt = car().transform().position();

  engine::GameObject& crate = object("Crate");
  // The tag ends up in the log line checked below, where the car's own entry logs "Player"
  // instead.
  crate.tag = "Untagged";
  crate.transform().setPosition(component<engine::BoxCollider>("RespawnVolume1").worldCenter());
  // The crate needs a body and a collider for the physics step to report it entering the volume.
  crate.addComponent<engine::Rigidbody>();
  crate.addComponent<engine::BoxCollider>();
  frames(2);

  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(engine::DriveCamera::instance->cameraMode, engine::DriveCamera::ThirdPerson);
  EXPECT_TRUE(logged("RespawnCollidedWithUntagged"));
  EXPECT_LT(engine::distance(car().transform().position(), carAt), 1.0f) << "the car was not moved back";
  // A respawn freezes the car, so free constraints show that none took place.
  EXPECT_EQ(carBody().constraints, RigidbodyConstraints::None);
  EXPECT_FALSE(reloaded());
}

TEST_F(Checkpoints, RespawnDuringSlowMotionEndsIt) {
  start();
  driveInto("Checkpoint1", 2, kOffCentre);
  Time::setTimeScale(0.8f);
  engine::DriveCamera::instance->cameraMode = engine::DriveCamera::Cinematic;
  driveInto("RespawnVolume1", 1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(engine::DriveCamera::instance->cameraMode, engine::DriveCamera::ThirdPerson);
}

TEST_F(Checkpoints, OnlyTheCarIsStored) {
  start();
  engine::GameObject& crate = object("Crate");
  crate.transform().setPosition(component<engine::BoxCollider>("Checkpoint1").worldCenter());
  crate.addComponent<engine::Rigidbody>();
  crate.addComponent<engine::BoxCollider>();
  frames(2);
  // Asks whether the key exists instead of reading its value, since a stored 0.0 would also mean
  // that something was written.
  EXPECT_FALSE(prefs().hasKey("playerX"));
}

}  // namespace
