// The autopilot drives every level from the start marker to the finish: a level
// no one can finish is a bug. Each run is checked for the stunts the level is
// built around, and for the time its file allows.
#include <gtest/gtest.h>

#include <string>

#include "scenes/course/CourseFile.h"
#include "scenes/course/CourseTrial.h"
#include "vehicle/CarModels.h"

namespace game {
namespace {

// The package's standard car and the two ends of what its figures span (a light
// car with every figure at its top and a heavy one with every figure at its
// bottom); then each of the game's own cars as on a first run and with every
// upgrade bought.
struct CarCase {
  const char* name;
  engine::CarDesign design;
};
engine::CarDesign plainCar(float mass, float stat) {
  engine::CarDesign design;
  design.mass = mass;
  design.accelerationStat = design.topSpeedStat = stat;
  return design;
}
const CarCase kCars[] = {
    {"Standard", plainCar(800, 0.5f)},        {"LightAndFast", plainCar(650, 1.1f)},
    {"HeavyAndSlow", plainCar(1100, 0)},      {"Hatch", carDesign(0, 0.1f, 0.15f)},
    {"HatchUpgraded", carDesign(0, 1, 1.05f)}, {"Coupe", carDesign(1, 0.2f, 0.25f)},
    {"CoupeUpgraded", carDesign(1, 1, 1.05f)}, {"Truck", carDesign(2, 0.3f, 0.35f)},
    {"TruckUpgraded", carDesign(2, 1, 1.05f)},
};
constexpr int kCarCases = sizeof kCars / sizeof kCars[0];

class EveryLevel : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryLevel, TheAutopilotReachesTheFinish) {
  const auto [level, carIndex] = GetParam();
  CourseLoad load = loadLevelCourse(level);
  ASSERT_TRUE(load) << load.error;
  const CourseFile& course = *load.course;

  TrialOptions options;
  options.car = kCars[carIndex].design;
  const TrialReport run = driveCourse(course, options);

  EXPECT_TRUE(run.finished) << course.source << ": " << run.summary();
  EXPECT_LE(run.finishTime, course.timeLimit) << run.summary();
  EXPECT_EQ(run.falls, 0) << "a clean run never needs a respawn: " << run.summary();
  EXPECT_EQ(run.checkpoints, static_cast<int>(course.checkpoints.size())) << run.summary();
  EXPECT_GE(run.slowMotionJumps, 1) << "every level has a slow-motion jump taken at " << kSlowMotionSpeed
                                    << " units/s or more: " << run.summary();
  EXPECT_EQ(run.fires, static_cast<int>(course.fires.size())) << run.summary();
  EXPECT_EQ(run.fireOuts, static_cast<int>(course.fireOuts.size())) << run.summary();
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
