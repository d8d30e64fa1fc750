/*
 * Drives on-screen pedal controls through a real engine, frame by frame, and checks the input
 * value a control ramps up or reads and the total that VehicleInput::read() makes of them. A test
 * builds an object with a button and perhaps a slider, presses it through pointer events or
 * pressed(), advances the clock and reads the result back. The hooks, the list of active controls
 * and the key values in VehicleInput are static, so the tests rely on a fresh Engine to start them
 * from a known state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/HudController.h"
#include "platform/vehicle/VehicleInput.h"

namespace engine::testing {
namespace {

class HudControllerVehicleTest : public ::testing::Test {
 protected:
  Engine engine;

  // The button and slider go on before the controller, so they are there from its first frame. The
  // last fixture test builds its object by hand to cover the opposite order.
  HudController& pedal(const std::string& name, bool withSlider = false) {
    GameObject& o = engine.createObject(name);
    o.addComponent<Button>();
    if (withSlider) o.addComponent<Slider>();
    return o.addComponent<HudController>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.1);
  }
};

TEST_F(HudControllerVehicleTest, PressingRampsTheInputUpAndReleasingLetsItFall) {
  HudController& gas = pedal("gasPedal");
  gas.isGas = true;
  // Both rates are per second: in a frame of 0.1 s a sensitivity of 4 adds 0.4 while pressed, and
  // a gravity of 5 takes off 0.5 once released.
  gas.sensitivity = 4;
  gas.gravity = 5;
  frames(1);
  gas.button()->pointerDown();
  EXPECT_TRUE(gas.pressing);
  frames(1);
  EXPECT_FLOAT_EQ(gas.input, 0.4f);
  EXPECT_FLOAT_EQ(VehicleInput::read().gas, 0.4f);
  // Five more frames would carry 0.4 to 2.4, so the exact 1 shows that the ramp is capped.
  frames(5);
  EXPECT_EQ(gas.input, 1) << "held at full";
  gas.button()->pointerUp();
  EXPECT_FALSE(gas.pressing);
  frames(1);
  EXPECT_FLOAT_EQ(gas.input, 0.5f);
  // One frame takes 0.5 down to 0 and the other two show that it stays there instead of going
  // negative.
  frames(3);
  EXPECT_EQ(gas.input, 0);
}

TEST_F(HudControllerVehicleTest, SteeringControlsAddUpWithTheKeys) {
  HudController& left = pedal("steerLeft");
  left.isSteerLeft = true;
  HudController& right = pedal("steerRight");
  right.isSteerRight = true;
  left.button()->pointerDown();
  frames(3);
  EXPECT_FLOAT_EQ(VehicleInput::read().steer, -1);
  // Left stays held, so its -1 and the right control's +1 cancel out to 0.
  right.button()->pointerDown();
  frames(3);
  EXPECT_FLOAT_EQ(VehicleInput::read().steer, 0);
  // This static field is the keys' share. With left released and right still held the sum is 0.5 +
  // 1 = 1.5, which read() limits to 1.
  VehicleInput::steer = 0.5f;
  left.button()->pointerUp();
  frames(3);
  EXPECT_FLOAT_EQ(VehicleInput::read().steer, 1) << "clamped";
}

TEST_F(HudControllerVehicleTest, ADisabledControlLetsGoAtOnce) {
  HudController& brake = pedal("brakePedal");
  brake.isBrake = true;
  brake.button()->pointerDown();
  frames(2);
  // No frame runs between this and the checks, so the reset has to happen in the deactivation
  // itself and not in the next update.
  brake.gameObject().setActive(false);
  EXPECT_FALSE(brake.pressing);
  EXPECT_EQ(brake.input, 0);
  EXPECT_EQ(VehicleInput::read().brake, 0) << "an inactive pedal adds nothing";
}

TEST_F(HudControllerVehicleTest, ANonInteractableControlReadsZero) {
  HudController& button = pedal("gasPedal");
  HudController& sliding = pedal("brakePedal", true);
  for (HudController* c : {&button, &sliding}) {
    // Pressed state and input are forced by hand, so the zeros below can only come from the frame
    // run while the controls are not interactable.
    c->pressing = true;
    c->input = 0.7f;
  }
  sliding.slider()->setValue(0.8f);
  button.button()->interactable = false;
  sliding.slider()->interactable = false;
  frames(1);
  for (HudController* c : {&button, &sliding}) {
    EXPECT_EQ(c->input, 0) << c->name();
    EXPECT_FALSE(c->pressing) << c->name();
  }
  EXPECT_EQ(sliding.slider()->value(), 0);
}

TEST_F(HudControllerVehicleTest, ASlidingPedalReadsTheSliderWhilePressed) {
  HudController& gas = pedal("gasPedal", true);
  gas.slider()->setValue(0.6f);
  frames(1);
  EXPECT_EQ(gas.input, 0);
  EXPECT_EQ(gas.slider()->value(), 0) << "the slider springs back while not pressed";
  gas.pressed();
  // The value has to be set again because the unpressed frame above put the slider back to 0.
  gas.slider()->setValue(0.6f);
  frames(1);
  EXPECT_FLOAT_EQ(gas.input, 0.6f);
}

// The game's score and drag hooks must run at fixed points of the pedal's frame.
TEST_F(HudControllerVehicleTest, HooksRunAtTheirPointsInTheFrame) {
  std::vector<std::string> calls;
  // An entry holds the control's input at the moment the hook ran, which shows on which side of
  // the ramp it was called.
  auto record = [&](const char* what) {
    return [&calls, what](HudController& c) { calls.push_back(std::string(what) + " " + c.name() + " " + std::to_string(c.input)); };
  };
  HudController::hooks->onUpdateBegin = record("begin");
  HudController::hooks->afterInput = record("after");
  HudController::hooks->onPressed = record("pressed");
  HudController::hooks->onReleased = record("released");
  HudController& gas = pedal("gasPedal");
  pedal("brakePedal", true);
  // A rate of 2 over a frame of 0.25 s gives exactly 0.5. The begin hook still sees 0 and the
  // after hook sees 0.5. Pressed and released fire inside the pointer calls, outside the frame, so
  // released still reads 0.5.
  gas.sensitivity = 2;
  gas.button()->pointerDown();
  engine.frame(0.25);
  gas.button()->pointerUp();
  EXPECT_EQ(calls, (std::vector<std::string>{"pressed gasPedal 0.000000", "begin gasPedal 0.000000",
                                             "after gasPedal 0.500000", "begin brakePedal 0.000000",
                                             "released gasPedal 0.500000"}))
      << "the sliding pedal has no ramp, so no afterInput";
}

// A control whose button and slider come after it finds them once they are there.
TEST_F(HudControllerVehicleTest, ButtonAndSliderAddedLaterAreFound) {
  GameObject& o = engine.createObject("gasPedal");
  HudController& gas = o.addComponent<HudController>();
  frames(1);
  // The frame above ran on a control with no button or slider. The null found here must not be
  // remembered, or the components added below would be missed.
  EXPECT_EQ(gas.button(), nullptr);
  Button& button = o.addComponent<Button>();
  EXPECT_EQ(gas.button(), &button);
  EXPECT_EQ(gas.slider(), nullptr);
  Slider& slider = o.addComponent<Slider>();
  EXPECT_EQ(gas.slider(), &slider);
  EXPECT_EQ(gas.button(), &button);
  button.interactable = false;
  gas.input = 1;
  frames(1);
  EXPECT_EQ(gas.input, 0) << "the button found late is the one read";
}

// Tests run many games in one process: hooks the game installed and controls of
// the last game must not leak into the next.
TEST(HudControllerVehicleStaticsTest, AFreshEngineForgetsHooksAndControls) {
  {
    Engine engine;
    HudController::hooks->onUpdateBegin = [](HudController&) {};
    engine.createObject("gasPedal").addComponent<HudController>();
    // This proves that the control had registered, so the empty list at the end is a real
    // clean-up. The inner scope destroys the first engine before the second is built.
    ASSERT_EQ(HudController::active().size(), 1u);
  }
  Engine engine;
  EXPECT_FALSE(HudController::hooks->onUpdateBegin);
  EXPECT_TRUE(HudController::active().empty());
}

}  // namespace
}  // namespace engine::testing
