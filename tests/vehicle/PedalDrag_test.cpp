// The pedals' body drag: the car rolls free while gas or brake is held and is
// slowed hard once both are let go.
#include <gtest/gtest.h>

#include "platform/vehicle/VehicleInput.h"
#include "vehicle/VehicleHooksFixture.h"

namespace {

using vehicle_testing::VehicleHooksTest;

class PedalDrag : public VehicleHooksTest {};

TEST_F(PedalDrag, DragIsZeroWhileAPedalIsHeldAndOneOtherwise) {
  struct Case {
    const char* name;
    bool gasHeld, brakeHeld;
    float keyGas;  // keys, pads or the autopilot
    float drag;
  };
  // The gas pedal updates before the brake pedal, as in the level: an idle brake
  // pedal must not undo a held gas pedal.
  const Case cases[] = {
      {"nothing held", false, false, 0, 1.0f},
      {"gas held", true, false, 0, 0.0f},
      {"brake held", false, true, 0, 0.0f},
      {"both held", true, true, 0, 0.0f},
      {"gas from the keys", false, false, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.gasHeld) press(*gas);
    if (c.brakeHeld) press(*brake);
    engine::VehicleInput::gas = c.keyGas;
    frames(2);
    EXPECT_FLOAT_EQ(body->drag, c.drag);
    release(*gas);
    release(*brake);
    engine::VehicleInput::gas = 0.0f;
    frames(1);
    EXPECT_FLOAT_EQ(body->drag, 1.0f) << "let go";
  }
}

TEST_F(PedalDrag, TheDrivenCarIsTheStoredOne) {
  engine::GameObject& other = engine::buildCar(engine(), engine::CarDesign{}, {10, 0.36f, 0}, nullptr, false);
  auto& otherBody = *other.getComponent<engine::Rigidbody>();
  for (engine::HudController* pedal : {gas, brake}) pedal->cars = {carObject, &other};
  prefs().setInt("MySelectedCar", 1);
  frames(1);
  EXPECT_FLOAT_EQ(otherBody.drag, 1.0f);
  EXPECT_FLOAT_EQ(body->drag, 1.0f) << "from the fixture's frame, before the switch";
  body->drag = 0.25f;
  press(*gas);
  frames(1);
  EXPECT_FLOAT_EQ(otherBody.drag, 0.0f);
  EXPECT_FLOAT_EQ(body->drag, 0.25f) << "the car not driven is left alone";

  prefs().setInt("MySelectedCar", 2);  // no such car in the list
  EXPECT_NO_THROW(frames(2));
  EXPECT_TRUE(engine().log().errors().empty());
}

TEST_F(PedalDrag, HoldingGasTheCarGetsUpToSpeed) {
  press(*gas);
  seconds(5);
  EXPECT_GT(car->speed(), 12) << "drag 1.0 would hold it near 5 m/s";
  release(*gas);
  const float atRelease = car->speed();
  seconds(1);
  EXPECT_LT(car->speed(), atRelease * 0.5f) << "let go, it slows down instead of coasting";
}

}  // namespace
