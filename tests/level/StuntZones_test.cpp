// Stunt zones: slow-motion jumps, fire and the water that puts it out, fire
// emitters, and the camera shake.
#include <gtest/gtest.h>

#include <cmath>

#include "level/FireCallback.h"
#include "level/LevelFixture.h"
#include "level/LevelText.h"
#include "level/Offset.h"
#include "level/cameraShake.h"
#include "level/cameraShakeZone.h"
#include "level/slomoCollider.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/vehicle/DriveCamera.h"

namespace {

using engine::Time;
using engine::Vec3;
using level_testing::LevelTest;

class SlowMotion : public LevelTest {
 protected:
  game::slomoCollider& zone() { return component<game::slomoCollider>("SlowMotionZone1"); }
  // The car crosses the zone's edge at `speed` along the course.
  void enterAt(float speed) {
    // The speed has to be in place before the trigger call, because the zone reads it on entry:
    // the first test expects this very number in the line logged at that moment.
    carBody().setVelocity({0, 0, speed});
    zone().onTriggerEnter(carCollider());
  }
  int cameraMode() { return engine::DriveCamera::instance->cameraMode; }
};

TEST_F(SlowMotion, StartsHalfASecondAfterAnEntryAtFifteenOrMore) {
  struct Case {
    float speed;
    bool slowMotion;
  };
  // The cases sit on both sides of the limit: 14.9 is too slow, and 15.0 itself already counts.
  // Each round starts the level anew, since a fast round leaves the clock at 0.8 and the next one
  // expects to begin at 1.
  for (Case c : {Case{14.9f, false}, {15.0f, true}, {22.0f, true}}) {
    SCOPED_TRACE(c.speed);
    startLevel(1);
    enterAt(c.speed);
    EXPECT_TRUE(logged(game::levelText::number(c.speed) + "LOooooOK"));
    // The two waits bracket the half second: at 0.45 s nothing may have changed even for a fast
    // car, and at 0.55 s the effect must be on.
    seconds(0.45);
    EXPECT_EQ(Time::timeScale(), 1);
    seconds(0.1);
    EXPECT_EQ(Time::timeScale(), c.slowMotion ? 0.8f : 1.0f);
    EXPECT_EQ(cameraMode(), c.slowMotion ? engine::DriveCamera::Cinematic : engine::DriveCamera::ThirdPerson);
    EXPECT_EQ(zone().particles->activeSelf(), c.slowMotion);
  }
}

TEST_F(SlowMotion, TheRealCarAtSpeedTriggersIt) {
  startLevel(1);
  // Two units short of the zone's centre, moving towards it, so the physics step itself has to
  // report the contact. The other tests call onTriggerEnter by hand and would not notice a
  // collider that never fires.
  car().transform().setPosition(component<engine::BoxCollider>("SlowMotionZone1").worldCenter() - Vec3{0, 0, 2});
  carBody().setVelocity({0, 0, 25});
  frames(3);
  seconds(0.6);
  EXPECT_EQ(Time::timeScale(), 0.8f);
}

TEST_F(SlowMotion, ALooseObjectOnlyWritesTheCarsSpeed) {
  startLevel(1);
  engine::GameObject& crate = object("Crate");
  crate.addComponent<engine::BoxCollider>();
  carBody().setVelocity({0, 0, 20});
  // The car is doing 20, fast enough for slow motion, so only the identity of the touching
  // collider can hold it back. The number logged is still the car's speed, not the crate's.
  zone().onTriggerEnter(*crate.getComponent<engine::Collider>());
  EXPECT_TRUE(logged(game::levelText::number(carBody().velocity().length())));
  seconds(1);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SlowMotion, APauseRightAfterEntryHoldsTheStart) {
  startLevel(1);
  enterAt(20);
  level().pauseButton();
  // Three real seconds pass with the game clock stopped, far more than the half-second delay. A
  // delay counted in real time would end here and overwrite the pause's time scale of 0 with 0.8.
  seconds(3);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(zone().particles->activeSelf());
  level().ResumeButton();
  seconds(0.6);
  EXPECT_EQ(Time::timeScale(), 0.8f);
}

TEST_F(SlowMotion, TheUprightSnapEndsAfterThreeRealSeconds) {
  startLevel(1);
  // A zone with no car to straighten keeps snapping for the whole window.
  game::slomoCollider& lone = object("LoneZone").addComponent<game::slomoCollider>();
  frames(1);
  lone.speedcontrol.reset();
  lone.rigid.reset();
  Time::setTimeScale(0.8f);
  lone.startRoutine(lone.checks());
  EXPECT_TRUE(lone.interpolate);
  // The window is real time: 2.9 s at scale 0.8 is 2.32 game seconds. Had the routine counted game
  // time, its 3 s would last 3.75 real seconds and the flag would still be set at the last check,
  // 3.05 s in.
  seconds(2.9);
  EXPECT_TRUE(lone.interpolate) << "2.9 real seconds are only 2.3 game seconds in slow motion";
  seconds(0.15);
  EXPECT_FALSE(lone.interpolate);
}

TEST_F(SlowMotion, TheSnapSetsTheCarUpright) {
  startLevel(1);
  car().transform().setPosition({1.5f, 6, 40});
  car().transform().setRotation(engine::Quat::euler(25, 70, -40));
  frames(1);
  zone().startRoutine(zone().checks());
  // Upright here means the identity rotation, so the heading of 70 has to go as well as the pitch
  // and the roll.
  frames(3);
  // Each step puts it back upright; what the step itself turns it by stays small.
  EXPECT_LT(engine::angleBetween(car().transform().rotation(), engine::Quat::identity()), 2.0f);
}

class Fire : public LevelTest {
 protected:
  // Reaches the cars that are not being driven too, and parts that are switched off, as the flames
  // are before the car catches fire.
  engine::GameObject& carPart(int car, const char* part) {
    return find("carsTimeline/Car" + std::to_string(car) + "/" + part);
  }
};

TEST_F(Fire, CatchesOnlyTheDrivenCarAndTheWaterPutsItOut) {
  startLevel(1, 1);
  driveInto("Fire1");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(carPart(i, "CarFire").activeSelf(), i == 1) << "car " << i;
  driveInto("FireOut1");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(carPart(i, "CarFire").activeSelf()) << "car " << i;
    EXPECT_EQ(carPart(i, "CarSteam").activeSelf(), i == 1) << "car " << i;
  }
}

TEST_F(Fire, TheWaterScrollsWithGameTime) {
  startLevel(1);
  auto& water = component<game::Offset>("FireOut1");
  // Brings the game clock to 10 s exactly, however much of it the level's start has used, because
  // the offset is the clock times scrollSpeed and not a sum begun at the level's start.
  seconds(10 - Time::time());
  const auto offset = component<engine::MeshRenderer>("FireOut1").textureOffset;
  EXPECT_EQ(offset.x, 0);
  EXPECT_NEAR(offset.y, 10 * water.scrollSpeed, 1e-3f);
  level().pauseButton();
  seconds(2);
  // A value of 5 after 10 s means a scrollSpeed of 0.5; had the water run on through the pause, it
  // would read 6.
  EXPECT_NEAR(component<engine::MeshRenderer>("FireOut1").textureOffset.y, 5, 1e-3f) << "stands still while paused";
}

TEST_F(Fire, EmitterParticlesLightTheCarsOwnFlames) {
  startLevel(1, 2);
  auto& emitter = component<game::FireCallback>("Fire1");
  auto& flames = *car().getComponent<engine::ParticleSystem>();
  EXPECT_FALSE(flames.isPlaying());
  engine::GameObject& crate = object("Crate");
  emitter.onParticleCollision(crate);
  EXPECT_FALSE(flames.isPlaying());
  emitter.onParticleCollision(car().transform().child(0).gameObject());  // the car's body, tagged "Player"
  EXPECT_TRUE(flames.isPlaying());
  EXPECT_TRUE(logged("Trigger Working"));
  EXPECT_TRUE(logged("particle should start"));
  // The particle hit the body, a child object, yet the emitter keeps the car's root, which is
  // where the flames' particle system sits.
  EXPECT_EQ(emitter.car.get(), &car());
}

class CameraShake : public testing_support::EngineTest {};

TEST_F(CameraShake, JitsTheCameraEveryFrameWithinHalfTheMagnitude) {
  engine::GameObject& cam = object("ShakeMount");
  auto& shake = cam.addComponent<game::cameraShake>();
  Vec3 last{};
  int moves = 0;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    Vec3 p = cam.transform().localPosition();
    // Half of the default magnitude, 0.15, to either side. The depth is left alone, so the picture
    // never jumps nearer or farther.
    EXPECT_LE(std::fabs(p.x), 0.075f);
    EXPECT_LE(std::fabs(p.y), 0.075f);
    EXPECT_EQ(p.z, 0);
    moves += !(p == last);
    last = p;
  }
  // The first frame is compared with the zero position, and one frame in thirty may repeat the
  // offset before it.
  EXPECT_GE(moves, 29);
  shake.setEnabled(false);
  frames(1);
  EXPECT_EQ(cam.transform().localPosition(), last) << "the last offset stays";
  // No frame runs between this call and the checks, so StartShake has to place an offset itself.
  // The second argument is the magnitude: 2.0 allows up to 1.0 to either side.
  shake.StartShake(5, 2.0f);
  EXPECT_LE(std::fabs(cam.transform().localPosition().x), 1.0f);
  EXPECT_NE(cam.transform().localPosition(), last);
}

TEST_F(Fire, ShakeZonesShakeTheDrivingCameraForAMoment) {
  startLevel(1);
  auto& zone = component<game::cameraShakeZone>("CameraShake1");
  ASSERT_TRUE(zone.shaker);
  EXPECT_FALSE(zone.shaker->enabled());
  driveInto("CameraShake1", 1);
  EXPECT_TRUE(zone.shaker->enabled());
  seconds(zone.seconds + 0.1);
  EXPECT_FALSE(zone.shaker->enabled());
  // Switching a shake off leaves its last offset behind, as the test above shows, so the end of a
  // zone's shake also has to bring the camera back to zero.
  EXPECT_EQ(zone.shaker->transform().localPosition(), Vec3{});
}

}  // namespace
