// The showroom: paging, lock state, unlock and upgrade rewards.
#include "menu/MenuFixture.h"

namespace {

using menu_testing::MenuTest;

// Pages through three cars with the arrows and checks the figures, the lock controls and the
// stored counts. Rewards take two steps: a button click only raises a static flag, and
// completeRewardedVideo() then pays each raised flag. The tests use the gap between these steps to
// change what is on show, remove the store or raise a second flag before payment.
class ShowroomTest : public MenuTest {
 protected:
  // The home panel's controls for an unlocked (true) or locked (false) car.
  void expectUnlocked(bool unlocked) {
    // activeSelf reads the object's own flag, so the result does not depend on whether the panel
    // around it is open.
    EXPECT_EQ(find("LockImage").activeSelf(), !unlocked);
    EXPECT_EQ(find("UnlockButton").activeSelf(), !unlocked);
    EXPECT_EQ(find("UgradeButton").activeSelf(), unlocked);
    EXPECT_EQ(get<engine::Button>("SelectButton").interactable, unlocked);
  }
  // The payout covers each pending flag, so a flag left over from an earlier click would be paid
  // here too.
  void upgradeOnce() {
    click("UgradeButton");
    completeRewardedVideo();
  }
};

TEST_F(ShowroomTest, AFirstRunShowsCarZeroUnlockedWithItsStartingFigures) {
  openMenu();
  EXPECT_EQ(showroom().Carvalue, 0);
  EXPECT_TRUE(shown("PlayerCars0"));
  EXPECT_FALSE(find("PlayerCars1").activeSelf());
  EXPECT_FALSE(find("PlayerCars2").activeSelf());
  expectUnlocked(true);
  EXPECT_FLOAT_EQ(value("accerelation"), 0.1f);
  EXPECT_FLOAT_EQ(value("topspeed"), 0.15f);
}

TEST_F(ShowroomTest, PagingToALockedCarShowsItsCounter) {
  // Below five, so car 1 stays locked and the stored count appears as 3/5.
  prefs().setInt("Car1", 3);
  openMenu();
  click("NextCar");
  EXPECT_EQ(showroom().Carvalue, 1);
  EXPECT_TRUE(shown("PlayerCars1"));
  EXPECT_FALSE(find("PlayerCars0").activeSelf());
  expectUnlocked(false);
  EXPECT_EQ(text("AdsCounter"), "3/5");
  EXPECT_FLOAT_EQ(value("accerelation"), 0.2f);
  EXPECT_FLOAT_EQ(value("topspeed"), 0.25f);
}

TEST_F(ShowroomTest, PagingWrapsAroundBothWays) {
  struct Case {
    int from;
    const char* arrow;
    int to;
  };
  // With three cars, one step back from 0 lands on 2 and one step forward from 2 lands on 0. The
  // last case is an ordinary step back.
  for (auto c : {Case{0, "PreviousCar", 2}, Case{2, "NextCar", 0}, Case{1, "PreviousCar", 0}}) {
    freshGame();
    prefs().setInt("MySelectedCar", c.from);
    openMenu();
    click(c.arrow);
    EXPECT_EQ(showroom().Carvalue, c.to) << c.arrow << " from " << c.from;
    EXPECT_TRUE(shown("PlayerCars" + std::to_string(c.to)));
  }
}

TEST_F(ShowroomTest, TheFifthUnlockVideoUnlocksTheCarAtOnce) {
  // One short of the five needed, so a single reward takes the count to 5 and opens the car.
  prefs().setInt("Car1", 4);
  openMenu();
  click("NextCar");
  click("UnlockButton");
  EXPECT_TRUE(game::MenuButtonsManager::carUnlockVideo);
  EXPECT_EQ(prefs().getInt("Car1"), 4) << "the button grants nothing itself";
  completeRewardedVideo();
  EXPECT_FALSE(game::MenuButtonsManager::carUnlockVideo);
  EXPECT_EQ(prefs().getInt("Car1"), 5);
  // The log counts cars from one while the key counts from zero, so key Car1 is logged as Car2.
  EXPECT_TRUE(engine().log().contains("Car2"));
  expectUnlocked(true);
}

TEST_F(ShowroomTest, AnUnlockVideoCountsForTheCarOnShow) {
  openMenu();
  click("PreviousCar");  // car 2
  click("UnlockButton");
  completeRewardedVideo();
  EXPECT_EQ(prefs().getInt("Car2"), 1);
  EXPECT_EQ(prefs().getInt("Car1"), 0);
  EXPECT_EQ(text("AdsCounter"), "1/5");
  EXPECT_TRUE(engine().log().contains("Car3"));
}

TEST_F(ShowroomTest, AnUnlockRewardWithNoCarOnShowIsDroppedButClearsItsFlag) {
  openMenu();
  click("NextCar");
  click("UnlockButton");
  // With each car inactive the reward has no car to credit. The flag must still fall, or the next
  // video would pay it again.
  for (auto& car : showroom().PlayerCars) car->setActive(false);
  completeRewardedVideo();
  EXPECT_FALSE(game::MenuButtonsManager::carUnlockVideo);
  EXPECT_EQ(prefs().getInt("Car1"), 0);
}

// Each car needs a different number of steps to reach the same top: 0.1 plus nine steps of 0.1,
// 0.2 plus eight, or 0.3 plus seven all come to about 1.0. The speeds start 0.05 higher and end
// near 1.05.
TEST_F(ShowroomTest, UpgradesStopAtTheTopInSinglePrecisionSteps) {
  struct Case {
    int car, upgrades;
    const char *accelerationKey, *speedKey;
    float acceleration, speed;
  };
  for (auto c : {Case{0, 9, "accerelation", "speed", 0.1f, 0.15f}, Case{1, 8, "accerelation1", "speed1", 0.2f, 0.25f},
                 Case{2, 7, "accerelation2", "speed2", 0.3f, 0.35f}}) {
    SCOPED_TRACE("car " + std::to_string(c.car));
    freshGame();
    // Cars 1 and 2 must count as unlocked, since a locked car has its upgrade button hidden.
    prefs().setInt("Car1", 5);
    prefs().setInt("Car2", 5);
    prefs().setInt("MySelectedCar", c.car);
    openMenu();
    for (int i = 1; i <= c.upgrades; ++i) {
      EXPECT_TRUE(find("UgradeButton").activeSelf()) << "before upgrade " << i;
      upgradeOnce();
      // Added one step at a time in float, so the expected figure gathers the same rounding as
      // repeated rewards. The loop variable is a copy, so the table keeps its starting figures.
      c.acceleration += 0.1f;
      c.speed += 0.1f;
    }
    EXPECT_FALSE(find("UgradeButton").activeSelf());
    // Every car ends just above the round figures, as single-precision steps do.
    EXPECT_EQ(prefs().getFloat(c.accelerationKey), 1.0000001f);
    EXPECT_EQ(prefs().getFloat(c.speedKey), 1.0500001f);
    EXPECT_FLOAT_EQ(value("accerelation"), c.acceleration) << "the bar moved with every reward";
    // Going away and back makes the showroom set the button again, which shows that the hidden
    // state does not depend on the last reward.
    click("NextCar");
    click("PreviousCar");
    EXPECT_FALSE(find("UgradeButton").activeSelf()) << "still at the top after paging";
  }
}

TEST_F(ShowroomTest, ASkippedUpgradeIsPaidByTheNextCompletedVideo) {
  openMenu();
  click("UgradeButton");  // its video is skipped: nothing pays
  click("SelectButton");
  click("unlockLevelButton");
  // Two flags are pending, so one video pays both: acceleration goes from 0.1 to 0.2, speed from
  // 0.15 to 0.25, and the level count from 0 to 1.
  completeRewardedVideo();
  EXPECT_FLOAT_EQ(prefs().getFloat("accerelation"), 0.2f);
  EXPECT_FLOAT_EQ(prefs().getFloat("speed"), 0.25f);
  EXPECT_EQ(data().getUnlockedLevelsVideo(), 1);
  EXPECT_FALSE(game::MenuButtonsManager::carUpgradeVideo);
  EXPECT_FALSE(game::MenuButtonsManager::levelUnlockVideo);
}

TEST_F(ShowroomTest, TheUpgradeRewardWithoutTheStoreOnlyMovesTheBars) {
  openMenu();
  click("UgradeButton");
  // Removed after the click, so the flag is already raised when the store goes. The preferences
  // belong to the engine and stay readable.
  engine().destroyImmediate(find("dataController"));
  completeRewardedVideo();
  EXPECT_FLOAT_EQ(value("accerelation"), 0.2f);
  EXPECT_FLOAT_EQ(value("topspeed"), 0.25f);
  EXPECT_FLOAT_EQ(prefs().getFloat("accerelation"), 0.1f);
  EXPECT_FALSE(game::MenuButtonsManager::carUpgradeVideo);
}

}  // namespace
