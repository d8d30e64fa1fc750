// The running score: 10 points for every 2 game-time seconds the gas pedal is held.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "vehicle/VehicleHooksFixture.h"

namespace {

using vehicle_testing::VehicleHooksTest;

class AcceleratorHook : public VehicleHooksTest {};

TEST_F(AcceleratorHook, HoldingTheGasPaysTenPointsEveryTwoGameSeconds) {
  struct Case {
    const char* name;
    double firstHold;    // seconds
    double releasedFor;  // seconds
    double secondHold;   // seconds after a new press; negative: no second press
    float timeScale;
    int points;
  };
  const Case cases[] = {
      {"just under the first interval", 1.95, 0, -1, 1, 0},
      {"the first 10 come 2 seconds after the press", 2.05, 0, -1, 1, 10},
      {"five seconds of gas", 5, 0, -1, 1, 20},
      {"released at 1.9 s: nothing while released", 1.9, 3, -1, 1, 0},
      {"the next hold pays the elapsed interval on its first frame", 1.9, 3, 1.0 / 60, 1, 10},
      {"paused: an interval never completes", 10, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().setInt(game::dataController::SCORE, 30);
    engine::Time::setTimeScale(c.timeScale);
    press(*gas);
    seconds(c.firstHold);
    release(*gas);
    seconds(c.releasedFor);
    if (c.secondHold >= 0) {
      press(*gas);
      seconds(c.secondHold);
      release(*gas);
    }
    frames(1);
    EXPECT_EQ(storedScore(), 30 + c.points);
    if (c.points > 0) {
      EXPECT_EQ(level->scoreText->text, " Score " + std::to_string(30 + c.points) + " ");
    }

    // Let every wait started by this case run out before the next one.
    engine::Time::setTimeScale(1);
    seconds(2.5);
    gas->timeComplete = false;
  }
}

TEST_F(AcceleratorHook, OnlyTheGasPedalScoresButEveryPressStartsAnInterval) {
  car->canControl = false;  // held at a standstill the brake would reverse, and a moving car has started
  press(*brake);
  seconds(5);
  EXPECT_EQ(storedScore(), 0);
  EXPECT_TRUE(brake->timeComplete) << "the brake pedal's own interval ran out";
  EXPECT_FALSE(engine::DashboardDisplay::carStarts) << "braking does not start the car";
  release(*brake);

  press(*gas);
  frames(1);
  EXPECT_TRUE(engine::DashboardDisplay::carStarts) << "holding gas starts the car";
}

TEST_F(AcceleratorHook, QuickRepeatedPressesEachPayOnceWhileHeld) {
  // Three taps inside one second start three waits; each completes once.
  for (int tap = 0; tap < 3; ++tap) {
    press(*gas);
    seconds(0.2);
    release(*gas);
    seconds(0.2);
  }
  press(*gas);  // a fourth wait, held from here on
  seconds(2.1);
  EXPECT_EQ(storedScore(), 40) << "the three taps' waits and the hold's own, each paid as it runs out";
}

}  // namespace
