// The autopilot drives every level of the real "Game" scene with every car,
// from the start marker to the finish: a level no one can finish is a bug. Each
// run is checked for the stunts the level is built around, and for the time its
// file allows.
#include <gtest/gtest.h>

#include <string>

#include "app/CourseTrial.h"
#include "scenes/course/CourseFile.h"

namespace game {
namespace {

// Each of the game's cars as a first run of the game has it, and with every
// upgrade bought.
struct CarCase {
  const char* name;
  int car;
  std::optional<TrialOptions::Figures> figures;
};
const CarCase kCars[] = {{"Hatch", 0, {}},          {"Coupe", 1, {}},          {"Truck", 2, {}},
                         {"HatchUpgraded", 0, {{1, 1.05f}}}, {"CoupeUpgraded", 1, {{1, 1.05f}}}, {"TruckUpgraded", 2, {{1, 1.05f}}}};
constexpr int kCarCases = sizeof kCars / sizeof kCars[0];

class EveryLevel : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryLevel, TheAutopilotReachesTheFinish) {
  const auto [level, carCase] = GetParam();
  CourseLoad load = loadLevelCourse(level);
  ASSERT_TRUE(load) << load.error;
  const CourseFile& course = *load.course;

  TrialOptions options;
  options.level = level;
  options.car = kCars[carCase].car;
  options.carFigures = kCars[carCase].figures;
  const TrialReport run = driveLevel(options);

  EXPECT_TRUE(run.finished) << course.source << ": " << run.summary();
  EXPECT_LE(run.finishTime, course.timeLimit) << run.summary();
  EXPECT_EQ(run.falls, 0) << "a clean run never needs a respawn: " << run.summary();
  EXPECT_EQ(run.checkpoints, static_cast<int>(course.checkpoints.size())) << run.summary();
  EXPECT_GE(run.slowMotionJumps, 1) << "every level has a slow-motion jump: " << run.summary();
  EXPECT_EQ(run.caughtFire, !course.fires.empty()) << run.summary();
  EXPECT_EQ(run.fireWentOut, !course.fires.empty() && !course.fireOuts.empty()) << run.summary();
  EXPECT_EQ(run.engineErrors, 0) << run.summary();
}

INSTANTIATE_TEST_SUITE_P(Courses, EveryLevel,
                         ::testing::Combine(::testing::Range(0, kLevelCount), ::testing::Range(0, kCarCases)),
                         [](const auto& info) {
                           const int level = std::get<0>(info.param) + 1;
                           return std::string(level < 10 ? "Level0" : "Level") + std::to_string(level) +
                                  kCars[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace game
