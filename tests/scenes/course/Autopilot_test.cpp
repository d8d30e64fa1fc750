/*
 * Drives a car over level 1's course by script commands and checks what the autopilot does to the
 * pad inputs, the car and its place on the racing line. The fixture registers a scene "Drive" that
 * builds the physics world, the course and the car, then loads it, so a test starts with a car at
 * the start marker. Time passes only through "seconds" and "frames" commands, which makes the
 * order of the run() calls the timeline. Arrivals are counted in a static that outlives scene
 * loads. A last test uses a real level instead, where on-screen controls exist and the autopilot
 * must press those.
 */
#include "scenes/course/Autopilot.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/ScriptDriver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/HudController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInput.h"
#include "scenes/course/CourseBuilder.h"
#include "scenes/course/CourseFile.h"
#include "support/HeadlessGame.h"

namespace game {
namespace {

using engine::Vec3;

// Notes the car's arrival at the finish.
struct FinishFlag : engine::Component {
  // Static because the component belongs to a scene object and a reload builds a new one. It also
  // carries over between tests, so the fixture's constructor sets it back to 0.
  static inline int arrivals = 0;
  void onTriggerEnter(engine::Collider& other) override {
    // Only a collider tagged "Player" counts. A car that enters twice, or with several such
    // colliders, can push the count above 1, hence the tests ask for at least 1.
    if (other.tag() == "Player") ++arrivals;
  }
};

// The game as a script drives it, with a scene "Drive" holding level 1's
// course and a car on its start.
class AutopilotTest : public ::testing::Test {
 protected:
  AutopilotTest() {
    FinishFlag::arrivals = 0;
    CourseLoad load = loadLevelCourse(0);
    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(load) << load.error;
    course = *load.course;
    // The builder runs again on each "scene Drive", reading the fixture's course each time, so a
    // reload gives a fresh course and a fresh car.
    session.engine().registerScene("Drive", [this](engine::Engine& e) {
      engine::PhysicsWorld::install(e);
      engine::GameObject& root = e.createObject("Level1");
      CourseAttachments attach;
      attach.finishTrigger = [](engine::GameObject& o, const CourseVolume&) { o.addComponent<FinishFlag>(); };
      buildCourse(course, root, attach);
      // buildCourse leaves the root switched off. Until this call the pieces have no colliders in
      // the physics world and the car would have no road.
      root.setActive(true);
      engine::buildCar(e, {}, course.startPosition + Vec3{0, 0.4f, 0});
    });
    run("scene Drive");
  }

  // A command that is refused throws ScriptError out of here, which the error tests catch.
  void run(const std::string& line) { session.driver().execute(line); }
  // Valid only while a scene with a car is loaded. The reference must be fetched again after a
  // scene change, as the old car goes with its scene.
  engine::VehicleController& car() { return *engine::VehicleController::instance; }
  Vec3 carAt() { return car().transform().position(); }

  testing_support::HeadlessGame session;
  CourseFile course;
};

TEST_F(AutopilotTest, DrivesTheCourseToTheFinishThroughThePadInputs) {
  run("autopilot on");
  run("seconds 2");
  EXPECT_GT(static_cast<float>(engine::VehicleInput::gas), 0.5f) << "it works the gas as a player would";
  EXPECT_GT(car().speed(), 5);
  run("seconds 25");
  EXPECT_GE(FinishFlag::arrivals, 1) << "car at " << carAt().z;
}

TEST_F(AutopilotTest, OffLetsGoOfThePadAndTheCarCoasts) {
  run("autopilot on");
  run("seconds 3");
  run("autopilot off");
  EXPECT_EQ(static_cast<float>(engine::VehicleInput::gas), 0);
  EXPECT_EQ(static_cast<float>(engine::VehicleInput::steer), 0);
  const float speed = car().speed();
  run("seconds 1");
  // The car was moving under gas, so with the pad released a lower speed a second later shows that
  // nothing is still pushing it.
  EXPECT_LT(car().speed(), speed);
  EXPECT_EQ(car().gasInput, 0);
}

TEST_F(AutopilotTest, TeleportPutsTheCarDownAtRestAndTheAutopilotFindsItsPlace) {
  run("autopilot on");
  run("seconds 4");
  // Taken before the move because teleport changes the position and clears the velocity but must
  // keep the heading.
  const float yaw = car().transform().eulerAngles().y;
  run("teleport 0 60.6 30");
  EXPECT_EQ(carAt(), (Vec3{0, 60.6f, 30}));
  EXPECT_EQ(car().body()->velocity(), Vec3{});
  EXPECT_NEAR(car().transform().eulerAngles().y, yaw, 0.01f);
  // The autopilot works out its place while frames run, so a couple must pass before along() can
  // reflect the new position. Any value from 27 to 33 is accepted.
  run("frames 2");
  EXPECT_NEAR(Autopilot::instance->along(), 30, 3) << "picked up the line where the car was put";
  run("seconds 25");
  EXPECT_GE(FinishFlag::arrivals, 1);
}

TEST_F(AutopilotTest, KeepsDrivingWhenTheLevelLoadsAgain) {
  run("autopilot on");
  run("seconds 2");
  // "autopilot on" is not repeated after this, so the setting itself must survive the load and
  // apply to the new car.
  run("scene Drive");  // a respawn before any checkpoint reloads the level
  run("seconds 2");
  EXPECT_GT(car().speed(), 5);
  EXPECT_GT(carAt().z, course.startPosition.z + 5);
}

TEST_F(AutopilotTest, BadCommandsSayWhatIsExpected) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"autopilot", "expected: autopilot on|off"},
      {"autopilot maybe", "expected: autopilot on|off"},
      {"teleport 1 2", "expected: teleport X Y Z"},
      {"teleport 1 two 3", "teleport: Y must be a number, got 'two'"},
      {"teleport 1 2 nan", "teleport: Z must be a number, got 'nan'"},
  };
  for (const Case& c : cases) {
    try {
      run(c.line);
      // Reached only when run() did not throw, so a command wrongly accepted fails instead of
      // passing silently.
      ADD_FAILURE() << c.line << " was accepted";
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.line;
    }
  }
}

TEST_F(AutopilotTest, WithoutACarTeleportIsAnErrorAndTheAutopilotWaits) {
  session.engine().registerScene("Empty", [](engine::Engine&) {});
  run("scene Empty");
  run("autopilot on");
  // With the autopilot on and no car to steer, these frames must simply pass without an error.
  run("frames 10");
  try {
    run("teleport 0 0 0");
    ADD_FAILURE() << "teleport without a car was accepted";
  } catch (const ScriptError& e) {
    EXPECT_EQ(std::string(e.what()), "teleport: there is no car in this scene");
  }
  run("scene Drive");
  run("seconds 2");
  EXPECT_GT(car().speed(), 5) << "it takes the wheel of the car that arrives";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// In a level the autopilot is a player at the controls: it presses the
// on-screen pedals and steering, so what a press sets off happens under it.
TEST(AutopilotInALevel, PressesTheOnScreenControlsAsAPlayerDoes) {
  testing_support::HeadlessGame session;
  session.driveLevel(1);  // level 2: no fly-over
  // Slightly over five seconds, so that the full 5 s of held gas that the score depends on has
  // passed by the time it is read.
  session.driver().execute("seconds 5.1");

  engine::Engine& e = session.engine();
  // Skips objects already destroyed, which the engine's list may still hold, and throws when none
  // matches, so the returned reference is never to a missing object.
  auto object = [&](const std::string& name) -> engine::GameObject& {
    for (const auto& o : e.objects()) {
      if (o->name == name && !o->destroyed()) return *o;
    }
    throw std::runtime_error("no object " + name);
  };
  auto control = [&](const char* name) -> engine::HudController& {
    return *object(name).getComponent<engine::HudController>();
  };
  EXPECT_TRUE(control("gasPedal").pressing);
  // In the "Drive" scene the autopilot sets these inputs itself. Here the pedal is pressed while
  // they stay at 0, which proves the press is the only route used.
  EXPECT_EQ(static_cast<float>(engine::VehicleInput::gas), 0) << "nothing goes round the controls";
  EXPECT_EQ(static_cast<float>(engine::VehicleInput::steer), 0);
  EXPECT_EQ(engine::prefs().getInt("score"), 20) << "the gas held for 5 s earns what a player's would";
  EXPECT_FALSE(object("StartHint").activeSelf());
  EXPECT_GT(engine::VehicleController::instance->speed(), 5);

  session.driver().execute("autopilot off");
  // All four are checked because which of them was held at the moment of switching off depends on
  // where the car was.
  for (const char* name : {"gasPedal", "brakePedal", "steerLeft", "steerRight"}) {
    EXPECT_FALSE(control(name).pressing) << name << " let go";
  }
}

}  // namespace
}  // namespace game
