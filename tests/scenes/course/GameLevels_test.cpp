// Every level of the real "Game" scene, with the game's own trigger components
// and cars, driven by the autopilot through the script driver to the finish.
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptDriver.h"
#include "level/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/course/Autopilot.h"
#include "scenes/course/CourseFile.h"
#include "support/HeadlessGame.h"

namespace game {
namespace {

constexpr double kCutSceneSeconds = 9.1;  // levels 1, 5 and 10 open with the fly-over
constexpr double kRunOffSeconds = 4;      // watched after the finish
constexpr float kFlatOutBeforeFinish = 12;  // units: from here on the car goes at its top speed


// Each of the three cars as a first run has it; their upgrades are covered, at
// both ends, by the course trials of tests/app/CourseTrial_test.cpp.
constexpr const char* kCarNames[] = {"Hatch", "Coupe", "Truck"};

class GameLevels : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GameLevels, TheAutopilotFinishesTheLevelWithoutARespawn) {
  const auto [level, car] = GetParam();
  CourseLoad load = loadLevelCourse(level);
  ASSERT_TRUE(load) << load.error;

  testing_support::HeadlessGame headless;
  headless.driveLevel(level, car);
  ScriptDriver& driver = headless.driver();

  engine::Engine& e = headless.engine();
  const double limit = e.clock().time + load.course->timeLimit + (gameManager::playsCutScene(level) ? kCutSceneSeconds : 0);
  bool finished = false;
  // A player holding the gas crosses the line far faster than the autopilot,
  // which eases off for it: the last stretch is taken at the car's top speed.
  while (!finished && e.clock().time < limit) {
    auto& car = engine::VehicleController::instance;
    const engine::GameObject* finishMarker = e.findWithTag("endPoint");
    const bool nearFinish = car && finishMarker &&
                            engine::distance(car->transform().position(), finishMarker->transform().position()) < kFlatOutBeforeFinish;
    if (nearFinish) {
      auto* body = car->gameObject().getComponent<engine::Rigidbody>();
      body->setVelocity(car->transform().forward() * car->topSpeed());
    }
    driver.execute(nearFinish ? "frames 1" : "frames 30");
    finished = e.log().contains("Selected level on trigger in level complete");
  }
  auto& vehicle = engine::VehicleController::instance;
  ASSERT_TRUE(vehicle);
  EXPECT_EQ(vehicle->gameObject().name, "Car" + std::to_string(car)) << "the stored car is the one driven";
  const engine::Vec3 at = vehicle ? vehicle->transform().position() : engine::Vec3{};
  // The finish stops and brakes the car: it must come to rest on the run-off,
  // not roll off the end of the deck into a respawn volume.
  const double finishedAt = e.clock().time;
  while (finished && e.clock().time < finishedAt + kRunOffSeconds) driver.execute("frames 30");
  std::string respawns;
  for (const std::string& line : e.log().lines()) {
    if (line.rfind("RespawnCollidedWith", 0) == 0) respawns += line + "; ";
  }
  const engine::Vec3 rest = vehicle ? vehicle->transform().position() : engine::Vec3{};
  // A fire on the course catches the car through its flames' particles.
  if (!load.course->fires.empty()) {
    EXPECT_TRUE(e.log().contains("Trigger Working")) << load.course->source;
  }
  EXPECT_TRUE(finished) << load.course->source << ": not finished after " << load.course->timeLimit << " s; car at (" << at.x
                        << ", " << at.y << ", " << at.z << "), line at " << Autopilot::instance->along();
  EXPECT_EQ(respawns, "") << load.course->source << "; car finished at (" << at.x << ", " << at.y << ", " << at.z
                          << ") and stood at (" << rest.x << ", " << rest.y << ", " << rest.z << ") " << kRunOffSeconds
                          << " s later";
  EXPECT_TRUE(e.log().errors().empty()) << "first engine error: " << e.log().errors().front();
}

INSTANTIATE_TEST_SUITE_P(Game, GameLevels, ::testing::Combine(::testing::Range(0, kLevelCount), ::testing::Range(0, 3)),
                         [](const auto& info) {
                           const int level = std::get<0>(info.param) + 1;
                           return std::string(level < 10 ? "Level0" : "Level") + std::to_string(level) +
                                  kCarNames[std::get<1>(info.param)];
                         });

}  // namespace
}  // namespace game
