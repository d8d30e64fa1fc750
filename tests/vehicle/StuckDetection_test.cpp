// The dashboard's restart control for a car that has stopped after starting.
#include <gtest/gtest.h>

#include "vehicle/VehicleHooksFixture.h"

namespace {

using engine::DashboardDisplay;
using vehicle_testing::VehicleHooksTest;

class StuckDetection : public VehicleHooksTest {
 protected:
  StuckDetection() {
    // The car stays put whatever the pedals say, so every frame is a still frame.
    car->canControl = false;
    DashboardDisplay::time = 0.0f;
  }
  bool shown() const { return restartBtn->activeSelf(); }
};

TEST_F(StuckDetection, AStartedCarShowsTheRestartControlFromThe150thStillFrame) {
  press(*gas);  // starts the car (without moving it)
  frames(1);
  release(*gas);
  frames(148);
  EXPECT_FLOAT_EQ(DashboardDisplay::time, 149);
  EXPECT_FALSE(shown());
  frames(1);
  EXPECT_TRUE(shown()) << "the 150th still frame";
  frames(100);
  EXPECT_TRUE(shown());

  body->setVelocity({0, 0, 5});  // moving again
  frames(1);
  EXPECT_FALSE(shown());
  EXPECT_FLOAT_EQ(DashboardDisplay::time, 0);
}

TEST_F(StuckDetection, ACarThatNeverStartedNeverShowsIt) {
  frames(400);
  EXPECT_FALSE(DashboardDisplay::carStarts);
  EXPECT_FALSE(shown());
}

TEST_F(StuckDetection, ShownSpeedDecidesStillOrMoving) {
  struct Case {
    float metresPerSecond;
    bool still;
  };
  // 1 km/h is 0.28 m/s; 500 km/h is 139 m/s.
  for (Case c : {Case{0, true}, Case{0.2f, true}, Case{1, false}, Case{100, false}, Case{150, true}}) {
    SCOPED_TRACE(c.metresPerSecond);
    DashboardDisplay::time = 10.0f;
    DashboardDisplay::carStarts = false;
    body->setVelocity({0, 0, c.metresPerSecond});
    frames(1);
    EXPECT_FLOAT_EQ(DashboardDisplay::time, c.still ? 11 : 0);
    EXPECT_EQ(DashboardDisplay::carStarts.get(), !c.still) << "seeing the car move starts it";
  }
}

TEST_F(StuckDetection, InMilesPerHourTheControlIsNeverShown) {
  dashboard->speedUnit = engine::SpeedUnit::Mph;
  DashboardDisplay::carStarts = true;
  DashboardDisplay::time = 149.0f;
  restartBtn->setActive(true);
  frames(1);
  EXPECT_FALSE(shown());
  frames(300);
  EXPECT_FALSE(shown());
  EXPECT_FLOAT_EQ(DashboardDisplay::time, 0);
}

}  // namespace
