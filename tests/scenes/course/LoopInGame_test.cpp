// The level with the loop, in the real "Game" scene: every car, driven by the
// autopilot, goes round it at speed and drives on from its exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "scenes/course/CourseFile.h"
#include "scenes/course/PieceMeshes.h"
#include "support/HeadlessGame.h"

namespace game {
namespace {

using engine::Vec3;

struct LoopLevel {
  int index = -1;
  CoursePiece loop;
  Vec3 start;
};

LoopLevel findLoopLevel() {
  LoopLevel found;
  for (int level = 0; level < kLevelCount && found.index < 0; ++level) {
    CourseLoad load = loadLevelCourse(level);
    if (!load) continue;
    for (const CoursePiece& p : load.course->pieces) {
      if (p.kind != PieceKind::Loop) continue;
      found.index = level;
      found.loop = p;
      found.start = load.course->startPosition;
      break;
    }
  }
  return found;
}

// What a car did in the loop: the most load it felt in its first half (in
// weights, along its own up), how it was at the top and where it came out.
struct Ride {
  float peakLoad = 0;  // in weights
  float highest = -1e9f;
  float upAtTop = 1;
  float speedAtTop = 0;
  bool out = false;          // past the exit, upright on all four wheels
  float speedOut = 0;
};

class LoopInGame : public ::testing::TestWithParam<int> {};

TEST_P(LoopInGame, TheCarGoesRoundTheLoopAndDrivesOnFromItsExit) {
  const LoopLevel level = findLoopLevel();
  ASSERT_GE(level.index, 0) << "no level has a loop";
  const int car = GetParam();

  testing_support::HeadlessGame headless;
  headless.driveLevel(level.index, car);
  ScriptDriver& driver = headless.driver();

  engine::Engine& e = headless.engine();
  const engine::GameObject* startMarker = e.findWithTag("mapStarting");
  ASSERT_NE(startMarker, nullptr);
  // The course's own frame, from where its start marker stands.
  const Vec3 origin = startMarker->transform().position() - level.start;
  const Vec3 entry = origin + level.loop.position;
  const Vec3 exit = entry + loopExit(level.loop);
  const float height = 2 * level.loop.radius;  // well under the top: the loop is taller than that

  Ride ride;
  Vec3 lastVelocity;
  double lastTime = -1;
  const double limit = e.clock().time + 40;
  while (!ride.out && e.clock().time < limit) {
    driver.execute("frames 3");
    auto& vehicle = engine::VehicleController::instance;
    if (!vehicle || !vehicle->body()) continue;
    const Vec3 at = vehicle->transform().position(), v = vehicle->body()->velocity();
    const double now = e.clock().time;
    const bool climbing = at.z > entry.z && ride.upAtTop > 0;  // up to its steepest
    if (climbing && lastTime >= 0 && now > lastTime) {
      const Vec3 a = (v - lastVelocity) * static_cast<float>(1 / (now - lastTime));
      const Vec3 felt = a - Vec3{0, engine::PhysicsWorld::kGravity, 0};
      ride.peakLoad = std::max(ride.peakLoad, engine::dot(felt, vehicle->transform().up()) / -engine::PhysicsWorld::kGravity);
    }
    lastVelocity = v;
    lastTime = now;
    if (at.z > entry.z && at.z < exit.z && at.y > ride.highest) {
      ride.highest = at.y;
      ride.upAtTop = vehicle->transform().up().y;
      ride.speedAtTop = v.length();
    }
    const bool allDown = std::all_of(vehicle->wheels().begin(), vehicle->wheels().end(),
                                     [](const engine::VehicleWheel* w) { return w->grounded; });
    if (at.z > exit.z + 10 && std::abs(at.x - exit.x) < level.loop.width / 2 && vehicle->transform().up().y > 0.95f &&
        allDown) {
      ride.out = true;
      ride.speedOut = vehicle->forwardSpeed();
    }
  }
  // More than this and the springs run out of travel: the body scrapes the road.
  EXPECT_LT(ride.peakLoad, 3.0f) << "the loop's foot presses the car too hard";
  // Slower than this over the top and the car drops off the road.
  EXPECT_GT(ride.speedAtTop, std::sqrt(-engine::PhysicsWorld::kGravity * level.loop.radius))
      << "the car crawled over the top at " << ride.speedAtTop << " m/s";
  EXPECT_GT(ride.highest - entry.y, height) << "the car never climbed the loop";
  EXPECT_LT(ride.upAtTop, -0.9f) << "the car was not upside down at the top";
  EXPECT_TRUE(ride.out) << "the car did not drive on from the loop's exit";
  EXPECT_GT(ride.speedOut, 15) << "the car came out crawling";
  EXPECT_FALSE(e.log().contains("RespawnCollidedWith"));
}

constexpr const char* kCarNames[] = {"Hatch", "Coupe", "Truck"};
INSTANTIATE_TEST_SUITE_P(Game, LoopInGame, ::testing::Range(0, 3),
                         [](const auto& info) { return std::string(kCarNames[info.param]); });

}  // namespace
}  // namespace game
