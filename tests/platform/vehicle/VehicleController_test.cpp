/*
 * Drives a complete simulated car over a flat road and ramps and checks how it accelerates,
 * brakes, steers, jumps, uses nitro and survives being switched off or losing a wheel. Tests set
 * the static VehicleInput fields as a player would, step the engine at 60 frames a second, then
 * read the controller, its wheels and its body. Many call settle() first so that the car stands on
 * its wheels before anything is measured. Driving results are checked against ranges, while the
 * final test demands identical numbers from two runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vehicle/VehicleFixture.h"

namespace engine::testing {
namespace {

using VehicleControllerTest = VehicleFixture;

TEST_F(VehicleControllerTest, SettlesOnItsFourWheelsAtRest) {
  settle();
  // The road's top lies at y = 0 and the car is built at 0.36, so half a second lets the
  // suspension take the weight. The y part of the up vector is the cosine of the tilt, and 0.999
  // allows about 2.6 degrees.
  EXPECT_EQ(car.wheelsOnGround(), 4);
  EXPECT_LT(car.speed(), 0.05f);
  EXPECT_GT(carObject.transform().up().y, 0.999f);
}

// The arcade feel the courses are laid out for: 15 m/s in about four seconds and
// a top speed of 30 to 40 m/s, both better with the car's figures.
TEST_F(VehicleControllerTest, AcceleratesLikeAnArcadeCarAcrossItsFigures) {
  // The fixture's car stands where the cars below are built, so it has to go first.
  engine.destroyImmediate(carObject);
  struct Case {
    float stat;
    float minTo15, maxTo15;
    float minTop, maxTop;
  };
  float lastTop = 0;
  // The top speed bands do not overlap, so a change that flattens the effect of the figures fails
  // here. The bands for reaching 15 m/s do overlap.
  for (Case c : {Case{0.0f, 3.6f, 4.8f, 29, 32}, Case{0.5f, 2.8f, 4.0f, 33, 37}, Case{1.05f, 2.2f, 3.2f, 38, 41}}) {
    CarDesign design;
    design.accelerationStat = design.topSpeedStat = c.stat;
    GameObject& o = buildCar(engine, design, {0, 0.36f, 0});
    auto& vc = *o.getComponent<VehicleController>();
    settle();
    VehicleInput::gas = 1.0f;
    // A car that never reaches 15 m/s gives -1, which the lower bound below rejects along with a
    // car that is too quick.
    const float to15 = runUntil([&] { return vc.forwardSpeed() >= 15; }, 10);
    // The extra 30 seconds let the speed level out. Even at 40 m/s that is 1200 m, well inside a
    // road that ends at z = 2900.
    run(30);
    EXPECT_GE(to15, c.minTo15) << "stat " << c.stat;
    EXPECT_LE(to15, c.maxTo15) << "stat " << c.stat;
    EXPECT_GE(vc.forwardSpeed(), c.minTop) << "stat " << c.stat;
    EXPECT_LE(vc.forwardSpeed(), c.maxTop) << "stat " << c.stat;
    EXPECT_GT(vc.forwardSpeed(), lastTop) << "a better car is faster";
    EXPECT_EQ(vc.gear(), Gearbox::kForwardGears);
    EXPECT_NEAR(o.transform().position().x, 0, 0.05f) << "it runs straight";
    lastTop = vc.forwardSpeed();
    // The input is static and outlives this car. Left at 1, it would drive the next car off while
    // it should be settling.
    VehicleInput::gas = 0.0f;
    engine.destroyImmediate(o);
  }
}

TEST_F(VehicleControllerTest, BrakesToAStopAndThenReversesWhileTheBrakeIsHeld) {
  settle();
  body.setVelocity({0, 0, 25});
  VehicleInput::brake = 1.0f;
  // From 25 m/s the accepted 1.5 to 3.5 seconds mean an average slowing of about 7 to 17 m/s². A
  // car that does not stop within the limit gives -1 and fails the lower bound.
  const float stopped = runUntil([&] { return car.forwardSpeed() < 0.3f; }, 6);
  EXPECT_GT(stopped, 1.5f);
  EXPECT_LT(stopped, 3.5f);
  EXPECT_GT(carObject.transform().position().z, 25) << "it skids on rather than stopping dead";
  // The brake input is still 1. The same input that stopped the car now selects reverse, with no
  // separate control for it.
  run(2.5f);
  EXPECT_EQ(car.gear(), -1);
  EXPECT_LT(car.forwardSpeed(), -3) << "holding the brake at a standstill backs up";
  VehicleInput::brake = 0.0f;
  VehicleInput::gas = 1.0f;
  run(4);
  EXPECT_GT(car.forwardSpeed(), 3) << "gas stops the reversing car and drives it forward";
  EXPECT_GT(car.gear(), 0);
}

TEST_F(VehicleControllerTest, SteersTheWayAskedAndLessAtSpeed) {
  settle();
  VehicleInput::steer = 1.0f;
  run(0.5f);
  // At a standstill half a second is enough to reach full lock, which makes this the reference for
  // the lock at speed.
  const float parkedLock = car.wheels()[0]->steerDegrees;
  EXPECT_NEAR(parkedLock, car.maxSteerAngle, 0.5f);
  body.setVelocity({0, 0, 30});
  run(0.3f);
  EXPECT_LT(car.wheels()[0]->steerDegrees, parkedLock * 0.6f);
  EXPECT_EQ(car.wheels()[2]->steerDegrees, 0) << "rear wheels do not steer";

  VehicleInput::steer = 0.0f;
  // Stopping the car and centring the wheels for a second keeps the 30 m/s run from affecting the
  // turn measured next.
  body.setVelocity({0, 0, 0});
  run(1);
  VehicleInput::gas = 0.6f;
  VehicleInput::steer = 1.0f;
  run(3);
  EXPECT_GT(carObject.transform().position().x, 2) << "steering right turns towards +x";
  EXPECT_GT(carObject.transform().eulerAngles().y, 20);
  EXPECT_LT(carObject.transform().eulerAngles().y, 180);
}

TEST_F(VehicleControllerTest, JumpsAFifteenDegreeRampAtTwentyAndLandsOnItsWheels) {
  engine.destroyImmediate(carObject);
  buildRamp(engine, 40, 15);
  GameObject& o = buildCar(engine, CarDesign{}, {0, 0.36f, 0});
  auto& vc = *o.getComponent<VehicleController>();
  auto& rb = *o.getComponent<Rigidbody>();
  settle();
  rb.setVelocity({0, 0, 20});
  VehicleInput::gas = 1.0f;
  // The ramp starts at z = 40 and is 12 long, so it ends at z = 52, about 3.2 high. Asking for z >
  // 50 keeps a wheel hop before the lip from counting as the take-off.
  const float takeOff = runUntil([&] { return o.transform().position().z > 50 && vc.wheelsOnGround() == 0; }, 4);
  ASSERT_GT(takeOff, 0);
  EXPECT_GT(vc.speed(), 17);
  // The time is counted from take-off, so it is the time in the air. A car that never comes down
  // gives -1 and fails as well.
  const float landed = runUntil([&] { return vc.wheelsOnGround() > 0; }, 4);
  ASSERT_GT(landed, 0.8f) << "a real jump";
  float lowestUp = 1;
  // The 90 frames cover 1.5 seconds after the first touch. Keeping the lowest value catches a car
  // that tips and rights itself; 0.95 allows about 18 degrees.
  for (int i = 0; i < 90; ++i) {
    engine.frame(kFrame);
    lowestUp = std::min(lowestUp, o.transform().up().y);
  }
  EXPECT_GT(lowestUp, 0.95f);
  EXPECT_EQ(vc.wheelsOnGround(), 4);
  EXPECT_GT(vc.forwardSpeed(), 15) << "and drives on";
}

TEST_F(VehicleControllerTest, WithoutControlItIgnoresThePlayerButObeysCode) {
  settle();
  car.canControl = false;
  VehicleInput::gas = 1.0f;
  VehicleInput::steer = -1.0f;
  run(2);
  EXPECT_LT(car.speed(), 0.05f);
  // While canControl is false the player's values are not copied into the car's own inputs. That
  // is also why the gas written below lasts for two seconds without being overwritten.
  EXPECT_EQ(car.gasInput, 0);
  EXPECT_EQ(car.steerInput, 0);

  car.gasInput = 1;  // the autopilot drives through the inputs
  run(2);
  EXPECT_GT(car.forwardSpeed(), 5);

  // The finish: engine off, full brake, no control. The car stops and stays stopped.
  car.engineRunning = false;
  car.brakeInput = 1;
  car.gasInput = 0;
  run(4);
  EXPECT_LT(car.speed(), 0.1f);
  EXPECT_EQ(car.rpm(), 0);
}

TEST_F(VehicleControllerTest, NitroPushesHarderAndRunsOut) {
  settle();
  car.nitroEnabled = true;
  VehicleInput::gas = 1.0f;
  VehicleInput::nitro = true;
  run(2);
  const float boosted = car.forwardSpeed();
  // Two seconds of boost leave less than 0.4, and the next one and a half empty the tank. The
  // exact 0 shows that it stops there and does not go below.
  EXPECT_LT(car.nitroLeft(), 0.4f);
  run(1.5f);
  EXPECT_EQ(car.nitroLeft(), 0);

  // Nitro and gas are shared by every car in the engine, so both are released before the
  // comparison car is built and settles. It stands 20 to the side, still on the road, and gets the
  // same two seconds of full gas.
  VehicleInput::nitro = false;
  VehicleInput::gas = 0.0f;
  GameObject& plain = buildCar(engine, CarDesign{}, {20, 0.36f, 0});
  run(0.5f);
  VehicleInput::gas = 1.0f;
  run(2);
  EXPECT_GT(boosted, plain.getComponent<VehicleController>()->forwardSpeed() + 2);
}

// Switching the car off and on, or reloading the scene, rebuilds Bullet's body
// under it; the car must keep driving on the new one.
TEST_F(VehicleControllerTest, DrivesAgainAfterBeingSwitchedOffAndOn) {
  settle();
  carObject.setActive(false);
  run(0.5f);
  // While the car is inactive its body must be out of the physics world altogether, not just
  // asleep.
  EXPECT_EQ(world.nativeObjectCount(), 1) << "only the road";
  carObject.setActive(true);
  VehicleInput::gas = 1.0f;
  run(2);
  EXPECT_GT(car.forwardSpeed(), 5);
  EXPECT_EQ(car.wheelsOnGround(), 4);
}

TEST_F(VehicleControllerTest, ACarThatLosesAWheelCarriesOnWithTheRest) {
  VehicleInput::gas = 1.0f;
  run(1);
  // Taking the last entry and checking its name ties this test to the wheel order. Destroying the
  // wheel must also take it out of the car's list, or later steps would use a dead wheel.
  VehicleWheel* rearRight = car.wheels().back();
  ASSERT_EQ(rearRight->name(), "WheelRR");
  engine.destroyImmediate(rearRight->gameObject());
  run(1);
  EXPECT_EQ(car.wheels().size(), 3u);
  EXPECT_GT(car.speed(), 3);
}

TEST_F(VehicleControllerTest, CurrentInstanceIsTheCarThatWokeLast) {
  EXPECT_EQ(VehicleController::instance.get(), &car);
  EXPECT_EQ(VehicleWheel::instance->vehicle(), &car);
  // The last argument leaves the second car inactive. Building it must not move the instance, only
  // waking it does.
  GameObject& second = buildCar(engine, CarDesign{}, {10, 0.36f, 0}, nullptr, false);
  EXPECT_EQ(VehicleController::instance.get(), &car) << "an inactive car has not woken";
  second.setActive(true);
  EXPECT_EQ(VehicleController::instance.get(), second.getComponent<VehicleController>());
}

// A slalom: the poses after five seconds.
std::vector<float> slalom() {
  // A local engine gives each call its own world, so nothing can carry over from one drive to the
  // next except static state, which would show up as a difference.
  Engine engine;
  PhysicsWorld::install(engine);
  buildRoad(engine);
  buildRamp(engine, 60, 12);
  GameObject& o = buildCar(engine, CarDesign{}, {0, 0.36f, 0});
  VehicleInput::gas = 1.0f;
  for (int i = 0; i < 300; ++i) {
    // Whole-number division changes sides every 40 frames: frames 0 to 39 steer left at -0.7,
    // frames 40 to 79 right at 0.7, and so on.
    VehicleInput::steer = (i / 40) % 2 ? 0.7f : -0.7f;
    engine.frame(1.0 / 60);
  }
  const Vec3 p = o.transform().position();
  const Quat q = o.transform().rotation();
  const Vec3 v = o.getComponent<Rigidbody>()->velocity();
  return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z};
}

TEST(VehicleDeterminismTest, TheSameDriveInFreshEnginesIsBitIdentical) {
  const std::vector<float> first = slalom();
  const std::vector<float> second = slalom();
  // The floats are compared exactly, since a tolerance would hide a small drift between runs. The
  // check on z below rules out two cars that match because neither moved.
  EXPECT_EQ(first, second);
  EXPECT_GT(first[2], 40) << "it got somewhere";
}

}  // namespace
}  // namespace engine::testing
