// The level with the loop, in the real "Game" scene: every car, stock and fully
// upgraded, goes round it at speed and drives on from its exit, whether the
// autopilot takes it at its racing line's speeds or a player holds the gas
// down all the way through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "app/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "progress/StoredKeys.h"
#include "scenes/course/Autopilot.h"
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
// weights, along its own up), how it was at the top, the hardest anything but
// gravity held it back, and where it came out.
struct Ride {
  float peakLoad = 0;  // in weights
  float highest = -1e9f;
  float upAtTop = 1;
  float speedAtTop = 0;
  float worstSnag = 0;  // m/s² of slowing that gravity does not explain
  bool out = false;     // past the exit, upright on all four wheels
  float speedOut = 0;
};

// Each car as a first run has it and with every upgrade bought, driven by the
// autopilot at its racing line's speeds, or steered by it with the gas held down
// and no brake, as a player who never lifts: far faster up the loop than it is
// drawn for, and it must forgive that.
struct LoopCase {
  const char* name;
  int car;
  bool upgraded;
  bool fullGas;
};
void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

constexpr LoopCase kCases[] = {
    {"Hatch", 0, false, false},
    {"Coupe", 1, false, false},
    {"Truck", 2, false, false},
    {"HatchUpgraded", 0, true, false},
    {"CoupeUpgraded", 1, true, false},
    {"TruckUpgraded", 2, true, false},
    {"HatchFullGas", 0, false, true},
    {"CoupeFullGas", 1, false, true},
    {"TruckFullGas", 2, false, true},
    {"HatchUpgradedFullGas", 0, true, true},
    {"CoupeUpgradedFullGas", 1, true, true},
    {"TruckUpgradedFullGas", 2, true, true},
};
const StoredKey* const kUpgradeKeys[3][2] = {
    {&keys::accerelation, &keys::speed}, {&keys::accerelation1, &keys::speed1}, {&keys::accerelation2, &keys::speed2}};

// Harder than any car brakes: the body caught on the road.
constexpr float kSnag = 2 * -engine::PhysicsWorld::kGravity;

class LoopInGame : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopInGame, TheCarGoesRoundTheLoopAndDrivesOnFromItsExit) {
  const LoopLevel level = findLoopLevel();
  ASSERT_GE(level.index, 0) << "no level has a loop";
  const LoopCase& c = GetParam();

  testing_support::HeadlessGame headless;
  ScriptDriver& driver = headless.driver();
  if (c.upgraded) {
    driver.execute("frames 1");  // the loading scene wakes the progress store
    driver.execute("pref set " + kUpgradeKeys[c.car][0]->name + " float 1");
    driver.execute("pref set " + kUpgradeKeys[c.car][1]->name + " float 1.05");
  }
  headless.driveLevel(level.index, c.car);
  Autopilot::instance->style.fullGas = c.fullGas;

  engine::Engine& e = headless.engine();
  const engine::GameObject* startMarker = e.findWithTag("mapStarting");
  ASSERT_NE(startMarker, nullptr);
  // The course's own frame, from where its start marker stands.
  const Vec3 origin = startMarker->transform().position() - level.start;
  const Vec3 entry = origin + level.loop.position;
  const Vec3 exit = entry + loopExit(level.loop);
  const float height = 2 * level.loop.radius;  // well under the top: the loop is taller than that
  const Vec3 gravity{0, engine::PhysicsWorld::kGravity, 0};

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
    if (at.z > entry.z && lastTime >= 0 && now > lastTime) {
      const float dt = static_cast<float>(now - lastTime);
      const bool climbing = ride.upAtTop > 0;  // up to its steepest
      if (climbing) {
        const Vec3 felt = (v - lastVelocity) * (1 / dt) - gravity;
        ride.peakLoad = std::max(ride.peakLoad, engine::dot(felt, vehicle->transform().up()) / -engine::PhysicsWorld::kGravity);
      }
      if (v.length() > 1) {
        const float slowing = (lastVelocity.length() - v.length()) / dt;
        ride.worstSnag = std::max(ride.worstSnag, slowing + engine::dot(gravity, v.normalized()));
      }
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
  // At the line's speeds the foot presses with the load the loop is drawn for
  // (2.3 weights) and the downforce of a car at 37 m/s; a circle would press
  // with six. Flat out the car is faster than that, and the load rises with it.
  if (!c.fullGas) {
    EXPECT_LT(ride.peakLoad, 3.2f) << "the loop's foot presses the car too hard";
  }
  // Slower than this over the top and the car drops off the road.
  EXPECT_GT(ride.speedAtTop, std::sqrt(-engine::PhysicsWorld::kGravity * level.loop.radius))
      << "the car crawled over the top at " << ride.speedAtTop << " m/s";
  EXPECT_GT(ride.highest - entry.y, height) << "the car never climbed the loop";
  EXPECT_LT(ride.upAtTop, -0.9f) << "the car was not upside down at the top";
  EXPECT_LT(ride.worstSnag, kSnag) << "the car's body caught on the road";
  EXPECT_TRUE(ride.out) << "the car did not drive on from the loop's exit";
  EXPECT_GT(ride.speedOut, 15) << "the car came out crawling";
  EXPECT_FALSE(e.log().contains("RespawnCollidedWith"));
}

INSTANTIATE_TEST_SUITE_P(Game, LoopInGame, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
