/*
 * Checks a dashboard against a simulated car: the speed text, the per-frame hook, the nitro
 * controls and the static state. The fixture joins a dashboard and a label to the car and engine
 * of its base, and the tests change the car or the inputs, run frames and read the widgets. Inputs
 * and dashboard values are static, so they carry over between objects and scenes.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/HudController.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/VehicleFixture.h"

namespace engine::testing {
namespace {

// The members are built in the order declared, and each needs the one before it: the panel comes
// first, then its dashboard and the label placed under it.
class DashboardDisplayVehicleTest : public VehicleFixture {
 protected:
  GameObject& panel = engine.createObject("Dashboard");
  DashboardDisplay& dash = panel.addComponent<DashboardDisplay>();
  Text& label = engine.createObject("speedText", &panel).addComponent<Text>();
  int hookCalls = 0;

  DashboardDisplayVehicleTest() {
    dash.speedLabel = &label;
    // The hook counts its calls through this fixture, so it must not run once the fixture is gone.
    DashboardDisplay::hooks->afterUpdates = [this](DashboardDisplay&) { ++hookCalls; };
  }
};

TEST_F(DashboardDisplayVehicleTest, ShowsTheCarsSpeedInItsUnit) {
  struct Case {
    SpeedUnit unit;
    float perMetrePerSecond;
    const char* text;
  };
  settle();
  for (Case c : {Case{SpeedUnit::Kmh, 3.6f, "72"}, Case{SpeedUnit::Mph, 2.2369363f, "45"}}) {
    dash.speedUnit = c.unit;
    // 20 metres per second is 72 km/h, and 44.7 mph, which the label rounds to 45. Drag is off so
    // the speed holds through the frame.
    body.setVelocity({0, 0, 20});
    body.drag = 0;
    engine.frame(kFrame);
    EXPECT_NEAR(dash.displayedSpeed(), car.speed() * c.perMetrePerSecond, 1e-3f);
    EXPECT_EQ(label.text, c.text);
  }
}

// The game's stuck-car watch runs from the dashboard, once a frame after every
// update, and only while there is a car to watch and a speed label.
TEST_F(DashboardDisplayVehicleTest, CallsTheStuckWatchOnlyWithACarAndALabel) {
  run(1);
  EXPECT_EQ(hookCalls, 60);
  carObject.setActive(false);
  run(0.5f);
  EXPECT_EQ(hookCalls, 60) << "no active car";
  // The car is back before the label is removed, so the missing label alone has to stop the calls.
  carObject.setActive(true);
  dash.speedLabel = nullptr;
  run(0.5f);
  EXPECT_EQ(hookCalls, 60) << "no speed label";
}

// The nitro button fires the nitro while it is held, and it and the tank's gauge
// are only on screen for a car that has nitro.
TEST_F(DashboardDisplayVehicleTest, NitroControlsShowForACarWithNitroAndTheGaugeFollowsTheTank) {
  GameObject& controls = engine.createObject("NitroControls");
  GameObject& buttonObject = engine.createObject("nitroButton", &controls);
  Button& button = buttonObject.addComponent<Button>();
  buttonObject.addComponent<HudController>().isNitro = true;
  Slider& gauge = engine.createObject("nitroGauge", &controls).addComponent<Slider>();
  dash.nitroControls = &controls;
  dash.nitroGauge = &gauge;
  settle();
  EXPECT_FALSE(controls.activeSelf()) << "no nitro fitted";

  car.nitroEnabled = true;
  run(0.1f);
  ASSERT_TRUE(controls.activeSelf());
  EXPECT_EQ(gauge.value(), 1) << "a full tank";
  // Gas is held along with the button so that the nitro burns and the tank drains.
  VehicleInput::gas = 1;
  button.pointerDown();
  run(1);
  EXPECT_TRUE(VehicleInput::read().nitro);
  EXPECT_LT(car.nitroLeft(), 0.8f);
  EXPECT_FLOAT_EQ(gauge.value(), car.nitroLeft());
  button.pointerUp();
  // The release reaches the input and the car in the next frame, not within pointerUp.
  engine.frame(kFrame);
  EXPECT_FALSE(VehicleInput::read().nitro);
  VehicleInput::gas = 0;
}

TEST(DashboardVehicleStaticsTest, SharedStateOutlivesScenesButNotTheEngine) {
  {
    // The inner scope ends this engine before the next one is made; the statics survive the scene
    // load but not the change of engine.
    Engine engine;
    engine.registerScene("Game", [](Engine&) {});
    DashboardDisplay::carStarts = true;
    DashboardDisplay::time = 42.0f;
    engine.loadScene("Game");
    engine.frame(1.0 / 60);
    EXPECT_TRUE(DashboardDisplay::carStarts);
    EXPECT_EQ(DashboardDisplay::time, 42.0f);
  }
  Engine engine;
  EXPECT_FALSE(DashboardDisplay::carStarts);
  EXPECT_EQ(DashboardDisplay::time, 0.0f);
}

}  // namespace
}  // namespace engine::testing
