// The slow-motion view on every level: once the autopilot has taken the kicker
// and slow motion has begun, the cinematic camera holds and stays by the car.
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptDriver.h"
#include "level/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/course/Autopilot.h"
#include "scenes/course/CourseFile.h"
#include "support/HeadlessGame.h"

namespace game {
namespace {

using engine::DriveCamera;

constexpr double kCutSceneSeconds = 9.1;
constexpr int kWatchedFrames = 60;   // one second of frames
constexpr float kFarFromCar = 25;    // metres: further than this the car is a speck

class SlowMotionCamera : public ::testing::TestWithParam<int> {};

TEST_P(SlowMotionCamera, HoldsTheCinematicViewByTheCar) {
  const int level = GetParam();
  CourseLoad load = loadLevelCourse(level);
  ASSERT_TRUE(load) << load.error;

  testing_support::HeadlessGame headless;
  headless.driveLevel(level);
  ScriptDriver& driver = headless.driver();

  engine::Engine& e = headless.engine();
  const double limit = e.clock().time + load.course->timeLimit + (gameManager::playsCutScene(level) ? kCutSceneSeconds : 0);
  while (engine::Time::timeScale() == 1 && e.clock().time < limit) driver.execute("frames 1");
  ASSERT_LT(engine::Time::timeScale(), 1) << load.course->source << ": the autopilot never set off slow motion";

  for (int frame = 0; frame < kWatchedFrames; ++frame) {
    const DriveCamera& camera = *DriveCamera::instance;
    const engine::Vec3 car = engine::VehicleController::instance->transform().position();
    const engine::Vec3 eye = camera.position();
    ASSERT_EQ(camera.cameraMode, DriveCamera::Cinematic) << load.course->source << ", frame " << frame << " of slow motion";
    ASSERT_LT(engine::distance(eye, car), kFarFromCar)
        << load.course->source << ", frame " << frame << ": camera at (" << eye.x << ", " << eye.y << ", " << eye.z << ")";
    driver.execute("frames 1");
  }
}

INSTANTIATE_TEST_SUITE_P(Game, SlowMotionCamera, ::testing::Range(0, kLevelCount), [](const auto& info) {
  const int level = info.param + 1;
  return std::string(level < 10 ? "Level0" : "Level") + std::to_string(level);
});

}  // namespace
}  // namespace game
