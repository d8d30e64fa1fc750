// The three cars: the level drives the model the showroom shows, and each drives
// the way its build says, with the stored upgrades making it quicker and faster.
#include "vehicle/CarModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/physics/MeshRenderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "platform/vehicle/VehicleFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vec3;

// One drawn part: its size, and its position measured from the ground so that cars whose origins
// sit at different heights can be compared.
struct Part {
  Vec3 size, aboveGround;
};

// Every drawn part of `car` by name, placed relative to the ground under the car.
std::map<std::string, Part> partsOf(GameObject& car, float groundY) {
  std::map<std::string, Part> parts;
  for (engine::Transform* child : car.transform().children()) {
    const auto* mesh = child->gameObject().getComponent<MeshRenderer>();
    // Subtracting the ground's local height turns a local position into a height above ground:
    // with groundY at -0.36, a part at local height 0 is recorded at 0.36. Children without a mesh
    // are left out, and of two parts with the same name the later replaces the earlier.
    if (mesh) parts[child->gameObject().name] = {mesh->size, child->localPosition() - Vec3{0, groundY, 0}};
  }
  return parts;
}

bool near(Vec3 a, Vec3 b) { return engine::distance(a, b) < 1e-4f; }

TEST(CarModels, TheLevelCarIsTheShowroomModelOnDrivenWheels) {
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(testing::Message() << "car " << index);
    engine::Engine engine;
    GameObject& stand = engine.createObject("Turntable");
    const std::map<std::string, Part> shown = partsOf(buildShowroomCar(stand, "Shown", index), 0);
    const engine::CarDesign design = carDesign(index, 0.5f, 0.5f);
    GameObject& driven = engine::buildCar(engine, design, {}, nullptr, false);
    // The driven car's origin is taken to lie one wheel radius above the ground, while the
    // showroom model is measured from 0.
    const std::map<std::string, Part> level = partsOf(driven, -design.wheelRadius);

    int wheels = 0;
    for (const auto& [name, part] : shown) {
      // The two models name their wheels differently, as in WheelFrontLeft and WheelFL, so a
      // lookup by name would fail. Wheels are only counted here, and the front left one is
      // compared by hand after the loop.
      if (name.rfind("Wheel", 0) == 0) {
        ++wheels;
        continue;
      }
      ASSERT_TRUE(level.contains(name)) << name;
      EXPECT_TRUE(near(level.at(name).size, part.size)) << name;
      EXPECT_TRUE(near(level.at(name).aboveGround, part.aboveGround)) << name;
    }
    EXPECT_EQ(wheels, 4);
    const Part& shownWheel = shown.at("WheelFrontLeft");
    const Part& drivenWheel = level.at("WheelFL");
    EXPECT_TRUE(near(drivenWheel.size, shownWheel.size));
    EXPECT_TRUE(near(drivenWheel.aboveGround, shownWheel.aboveGround)) << "wheel where the showroom has it";
    for (engine::Transform* child : driven.transform().children()) {
      if (auto* wheel = child->gameObject().getComponent<engine::VehicleWheel>()) {
        EXPECT_FLOAT_EQ(wheel->radius * 2, shownWheel.size.y) << "the wheel drives on the size it is drawn";
      }
    }
  }
}

// Flat out on a long flat road from a standstill.
struct FlatOutRun {
  // Stays at -1 if the car does not get to 15 m/s, which then fails the test's lower bound of 2 s.
  float toFifteen = -1;  // seconds to 15 m/s
  float topSpeed = 0;    // m/s after a minute
  float ratedTopSpeed = 0;
};

FlatOutRun flatOut(const engine::CarDesign& design) {
  engine::Engine engine;
  engine::PhysicsWorld::install(engine);
  engine::testing::buildRoad(engine, 4000);
  GameObject& o = engine::buildCar(engine, design, {0, design.wheelRadius, 0});
  auto& car = *o.getComponent<engine::VehicleController>();
  // Control is off so that the gas set by hand below stays the input for the whole run.
  car.canControl = false;
  for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);  // settle on the springs
  car.gasInput = 1;
  FlatOutRun run;
  run.ratedTopSpeed = car.topSpeed();
  for (int frame = 1; frame <= 60 * 60; ++frame) {
    engine.frame(1.0 / 60);
    // Only the first frame at or above 15 m/s is kept: frame 240 gives 4.0 s. The settling frames
    // before this loop are not counted.
    if (run.toFifteen < 0 && car.speed() >= 15) run.toFifteen = frame / 60.0f;
  }
  run.topSpeed = car.speed();
  return run;
}

TEST(CarModels, EachCarPullsToItsTopSpeedAndTheUpgradesMakeItQuicker) {
  struct Case {
    int car;
    float firstAcceleration, firstTopSpeed;  // the stats on a first run
  };
  float toFifteenAtEqualStats[3] = {};
  for (const Case& c : {Case{0, 0.1f, 0.15f}, Case{1, 0.2f, 0.25f}, Case{2, 0.3f, 0.35f}}) {
    SCOPED_TRACE(testing::Message() << "car " << c.car);
    const FlatOutRun first = flatOut(carDesign(c.car, c.firstAcceleration, c.firstTopSpeed));
    const FlatOutRun upgraded = flatOut(carDesign(c.car, 1.0f, 1.05f));
    // Equal stats take the upgrades out of the comparison, so the order checked after the loop
    // comes from the cars' own designs.
    toFifteenAtEqualStats[c.car] = flatOut(carDesign(c.car, 0.5f, 0.5f)).toFifteen;
    for (const FlatOutRun& run : {first, upgraded}) {
      EXPECT_GT(run.toFifteen, 2.0f);
      EXPECT_LT(run.toFifteen, 6.0f);
      // The margin is 6 percent of the car's own rating, so a car rated at 50 m/s must end between
      // 47 and 53.
      EXPECT_NEAR(run.topSpeed, run.ratedTopSpeed, 0.06f * run.ratedTopSpeed) << "rated " << run.ratedTopSpeed;
    }
    EXPECT_LT(upgraded.toFifteen, first.toFifteen - 0.3f);
    EXPECT_GT(upgraded.topSpeed, first.topSpeed + 5);
  }
  EXPECT_LT(toFifteenAtEqualStats[1], toFifteenAtEqualStats[0]) << "the light coupe is quicker than the hatch";
  EXPECT_GT(toFifteenAtEqualStats[2], toFifteenAtEqualStats[0]) << "the heavy truck is slower off the line";
}

}  // namespace
}  // namespace game
