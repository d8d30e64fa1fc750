// The garage: the second car-selection view with its own stored list.
#include "menu/MenuFixture.h"
#include "menu/carLockingSystem.h"

namespace {

using menu_testing::MenuTest;
using GarageTest = MenuTest;

// Drives the garage view, which keeps its own selected car and a comma-separated list of unlocked
// car indexes, apart from the showroom's selection. The objects are numbered from one, so index 2
// is shown as car3. Both views write to the same statistics bars and share the upgrade flag, so
// the figures shown and the car that is paid depend on which view is open.
TEST_F(GarageTest, ALaterListEntryMatchingTheCarUnlocksIt) {
  prefs().setString("unlockedCars", "0,2");
  prefs().setInt("selectedCar", 2);
  openMenu();
  auto lines = engine().log().takeNew();
  std::vector<std::string> expected{"0,2#####", "0-*****", "UNLOCK_CAR_VIDEOS: 0", "2-*****"};
  // The last four lines trace the walk over the list. Entry 0 does not match car 2 and entry 2
  // does, so the walk has to go on past the first mismatch.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), expected);
  click("openGaragePanel");
  EXPECT_TRUE(shown("car3"));
  EXPECT_FALSE(shown("lockforcar"));
  EXPECT_TRUE(get<engine::Button>("selectBtn").interactable);
  EXPECT_FALSE(find("unlockCarButton").activeSelf());
  EXPECT_TRUE(shown("upgradeCar"));
  EXPECT_EQ(game::carLockingSystem::instance->selectedCar, 2);
}

TEST_F(GarageTest, PagingToACarNotInTheListLocksIt) {
  // Differs from car 1's starting 0.2, so the bar can only show it if the garage loads the stored
  // figure.
  prefs().setFloat("accerelation1", 0.55f);
  openMenu();
  click("openGaragePanel");
  click("nextVehicle");
  EXPECT_EQ(data().getSelectedCar(), 1);
  EXPECT_TRUE(shown("car2"));
  EXPECT_FALSE(find("car1").activeSelf());
  EXPECT_FALSE(find("car3").activeSelf());
  EXPECT_TRUE(shown("lockforcar"));
  EXPECT_TRUE(shown("unlockCarButton"));
  // The label is the button's second child, so reordering its children would break this read.
  EXPECT_EQ(find("unlockCarButton").transform().child(1).gameObject().getComponent<engine::Text>()->text,
            "Unlock Car");
  EXPECT_EQ(text("unlockCarVideoText"), "0/5");
  EXPECT_FALSE(get<engine::Button>("selectBtn").interactable);
  EXPECT_FALSE(find("upgradeCar").activeSelf());
  EXPECT_FLOAT_EQ(value("accerelation"), 0.55f) << "the statistics follow the garage's car";
  EXPECT_EQ(prefs().getInt("MySelectedCar"), 0) << "the showroom's car is untouched";

  // From car 1 the first click goes to 0 and the second wraps round to 2.
  click("prevVehicle");
  click("prevVehicle");
  EXPECT_EQ(data().getSelectedCar(), 2);
  EXPECT_TRUE(shown("car3"));
}

TEST_F(GarageTest, TheUnlockButtonAddsTheCarOnShowOnce) {
  openMenu();
  click("openGaragePanel");
  click("nextVehicle");
  click("unlockCarButton");
  EXPECT_EQ(prefs().getString("unlockedCars"), "0,1");
  EXPECT_FALSE(shown("lockforcar"));
  EXPECT_TRUE(get<engine::Button>("selectBtn").interactable);
  // Car 1 is already listed, and a repeated unlock must leave the stored list without a second
  // entry.
  game::carLockingSystem::instance->unlockNextCar(1);
  EXPECT_EQ(prefs().getString("unlockedCars"), "0,1");
  click("selectBtn");
  EXPECT_TRUE(shown("VehicleSelectionPanel"));
}

TEST_F(GarageTest, UnlockAllCarsAppendsTheSelectedCar) {
  prefs().setInt("selectedCar", 2);
  openMenu();
  engine().log().takeNew();
  game::carLockingSystem::instance->unlockAllCars();
  EXPECT_EQ(prefs().getString("unlockedCars"), "0,2");
  EXPECT_TRUE(engine().log().contains("UnlockedCars:0,2,2"));
  EXPECT_TRUE(get<engine::Button>("selectBtn").interactable);
}

TEST_F(GarageTest, ItsUpgradePaysTheGaragesCarAndClosingItBringsBackTheShowroomsFigures) {
  prefs().setString("unlockedCars", "0,2");
  prefs().setInt("selectedCar", 0);
  // The two views start on the same car and then part, so a payment to the wrong one shows up in
  // the figures.
  prefs().setInt("MySelectedCar", 0);
  openMenu();
  click("openGaragePanel");
  click("prevVehicle");  // the garage's car 2; its figures go into the bars
  EXPECT_FLOAT_EQ(value("accerelation"), 0.3f);
  click("upgradeCar");
  // Car 2 starts at 0.3 and 0.35, so one step of 0.1 gives 0.4 and 0.45.
  completeRewardedVideo();
  EXPECT_FLOAT_EQ(data().getAccerelation2(), 0.4f);
  EXPECT_FLOAT_EQ(data().getSpeed2(), 0.45f);
  EXPECT_FLOAT_EQ(data().getAccerelation(), 0.1f) << "the showroom's car 0 is not the one on show here";

  // Closing has to reload the bars, which still hold the garage car's figures.
  click("closeGaragePanel");
  EXPECT_FLOAT_EQ(value("accerelation"), 0.1f);
  EXPECT_FLOAT_EQ(value("topspeed"), 0.15f);
  // With the garage closed the same payout now goes to car 0, and car 2 keeps its 0.4.
  click("UgradeButton");
  completeRewardedVideo();
  EXPECT_FLOAT_EQ(data().getAccerelation(), 0.2f) << "the showroom's own upgrade pays its car";
  EXPECT_FLOAT_EQ(value("accerelation"), 0.2f);
  EXPECT_FLOAT_EQ(data().getAccerelation2(), 0.4f);
}

}  // namespace
