// A car that falls after a checkpoint is put back on it standing still. From
// there it must still be able to finish: a checkpoint too close before a jump
// leaves the car too slow to clear it, and it falls and is put back for ever.
// Each case drives a level of the real "Game" scene to a checkpoint, drops the
// car into the course's respawn volume, and lets the autopilot go on from where
// the game puts it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScriptDriver.h"
#include "level/Respawn.h"
#include "level/RespawnCar.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/course/Autopilot.h"
#include "scenes/course/CourseFile.h"
#include "support/HeadlessGame.h"

namespace game {
namespace {

constexpr const char* kCarNames[] = {"Hatch", "Coupe", "Truck"};
constexpr float kNearCheckpoint = 5;  // units from its centre: the car's half length and the volume's depth

struct Case {
  int level = 0, checkpoint = 0, car = 0;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << "level " << c.level + 1 << ", checkpoint " << c.checkpoint + 1 << ", " << kCarNames[c.car];
}

std::vector<Case> everyCheckpointOfEveryLevel() {
  std::vector<Case> cases;
  for (int level = 0; level < kLevelCount; ++level) {
    const CourseLoad load = loadLevelCourse(level);
    const int checkpoints = load ? static_cast<int>(load.course->checkpoints.size()) : 1;
    for (int checkpoint = 0; checkpoint < checkpoints; ++checkpoint) {
      for (int car = 0; car < 3; ++car) cases.push_back({level, checkpoint, car});
    }
  }
  return cases;
}

long countLines(engine::Engine& e, const std::string& prefix) {
  const auto& lines = e.log().lines();
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Where the checkpoint's volume stands: the car is put back where it entered it.
engine::Vec3 checkpointPosition(engine::Engine& e, int index) {
  for (Respawn* checkpoint : e.findObjectsOfType<Respawn>()) {
    if (checkpoint->gameObject().name == "Checkpoint" + std::to_string(index + 1)) return checkpoint->transform().position();
  }
  ADD_FAILURE() << "no Checkpoint" << index + 1;
  return {};
}

bool finished(engine::Engine& e) { return e.log().contains("Selected level on trigger in level complete"); }

class RespawnRunUp : public ::testing::TestWithParam<Case> {};

TEST_P(RespawnRunUp, FromACheckpointAtRestTheCarStillReachesTheFinish) {
  const Case c = GetParam();
  const CourseLoad load = loadLevelCourse(c.level);
  ASSERT_TRUE(load) << load.error;
  const double limit = load.course->timeLimit;

  testing_support::HeadlessGame headless;
  headless.driveLevel(c.level, c.car);
  ScriptDriver& driver = headless.driver();
  engine::Engine& e = headless.engine();

  // Every checkpoint the car enters stores where it was.
  const double giveUpReaching = e.clock().time + limit + 10;  // the fly-over of levels 1, 5 and 10 comes first
  while (countLines(e, "PLAYER_POSITION_RESPAWN") <= c.checkpoint && !finished(e) && e.clock().time < giveUpReaching) {
    driver.execute("frames 5");
  }
  ASSERT_GT(countLines(e, "PLAYER_POSITION_RESPAWN"), c.checkpoint) << load.course->source << ": checkpoint not reached";
  ASSERT_FALSE(finished(e));

  // Falls, as every fall ends: into a respawn volume.
  auto* volume = e.findObjectOfType<RespawnCar>();
  ASSERT_NE(volume, nullptr);
  const engine::Vec3 into = volume->gameObject().getComponent<engine::BoxCollider>()->worldCenter();
  driver.execute(fmt::format("teleport {} {} {}", into.x, into.y, into.z));
  driver.execute("frames 3");
  ASSERT_EQ(countLines(e, "RespawnCollidedWith"), 1) << "the drop into the respawn volume is heard";
  auto& car = engine::VehicleController::instance;
  ASSERT_TRUE(car);
  const engine::Vec3 from = car->transform().position();
  const engine::Vec3 checkpoint = checkpointPosition(e, c.checkpoint);
  ASSERT_LT(engine::distance(from, checkpoint), kNearCheckpoint)
      << "put back at (" << from.x << ", " << from.y << ", " << from.z << "), not on checkpoint " << c.checkpoint + 1;

  const double giveUpFinishing = e.clock().time + limit;
  engine::Vec3 at = from;  // before a second fall puts it back
  float along = 0;
  while (!finished(e) && countLines(e, "RespawnCollidedWith") == 1 && e.clock().time < giveUpFinishing) {
    at = car->transform().position();
    along = Autopilot::instance->along();
    driver.execute("frames 10");
  }
  EXPECT_TRUE(finished(e)) << load.course->source << ": put back at (" << from.x << ", " << from.y << ", " << from.z
                           << "), then " << (countLines(e, "RespawnCollidedWith") > 1 ? "fell again" : "ran out of time")
                           << " from (" << at.x << ", " << at.y << ", " << at.z << "), line at " << along;
  EXPECT_TRUE(e.log().errors().empty()) << "first engine error: " << e.log().errors().front();
}

INSTANTIATE_TEST_SUITE_P(Game, RespawnRunUp, ::testing::ValuesIn(everyCheckpointOfEveryLevel()), [](const auto& info) {
  const Case& c = info.param;
  return fmt::format("Level{:02}Checkpoint{}{}", c.level + 1, c.checkpoint + 1, kCarNames[c.car]);
});

}  // namespace
}  // namespace game
