// A player earns the menu's rewards by watching videos, end to end: the real
// scenes, the ad service, the simulated networks and the script driver.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "ads/Analyticsmanager.h"
#include "app/AdCommands.h"
#include "app/App.h"
#include "app/ScriptDriver.h"
#include "platform/sdk/SimulatedAds.h"
#include "platform/sdk/SimulatedAnalytics.h"
#include "platform/sdk/SimulatedSdks.h"
#include "support/EngineFixture.h"

namespace {

// Drives the app in process: run() plays a script, returns the stored preferences as JSON, and
// customEvents() then tells which buttons reported a press.
class RewardedAdFlowTest : public ::testing::Test {
 protected:
  RewardedAdFlowTest() : app(options()) {
    engine::Engine& e = app.engine();
    // The simulated networks are installed here only if building the app has not already done so.
    if (!e.system<engine::SimulatedAdNetworks>()) engine::installSimulatedSdks(e, {true, std::nullopt, dir.path()});
    // Woken before the loading scene is built, so a copy placed there removes itself.
    auto& service = e.createObject("AdsController").addComponent<game::AdsController>();
    service.adIds = game::Ad_Ids::asset();
    e.createObject("Analyticsmanager").addComponent<game::Analyticsmanager>();
  }
  game::Options options() {
    game::Options o;
    o.headless = true;
    o.prefsPath = (dir.path() / "prefs.json").string();
    return o;
  }
  // Runs the script and answers the stored value of each key asked for.
  nlohmann::json run(const std::string& script) {
    std::ostringstream out, err;
    game::ScriptDriver driver(app, out, err);
    game::addAdCommands(driver);
    // The final prefs command is glued straight onto the script, so each script has to end with a
    // newline or its last command would run into it.
    std::istringstream in(script + "prefs\n");
    EXPECT_EQ(driver.run(in, "rewards.txt"), 0) << err.str();
    std::string last;
    std::istringstream lines(out.str());
    // Other commands may print too, but prefs runs last, so the last line of output is its answer.
    for (std::string line; std::getline(lines, line);) last = line;
    return nlohmann::json::parse(last)["prefs"];
  }
  static std::string repeat(const std::string& lines, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += lines;
    return all;
  }
  std::vector<std::string> customEvents() {
    std::vector<std::string> names;
    for (const auto& ev : app.engine().system<engine::SimulatedAnalytics>()->events()) {
      if (ev.kind == "custom") names.push_back(ev.name);
    }
    return names;
  }

  // Declared before app because members are built in this order and options() already reads
  // dir.path() while app is being initialised.
  testing_support::TempDir dir;
  game::App app;
};

// Each watched video takes 5 s and the next one loads 1 s after it closes.
constexpr const char* kWatchOne = "seconds 7.5\n";

TEST_F(RewardedAdFlowTest, FiveVideosUnlockCarOneNineUpgradeCarZeroNineteenUnlockEveryLevel) {
  // Each press gets 7.5 s, which is 1.5 s more than the 5 s of video and 1 s of loading, so the
  // next press finds a video ready.
  auto prefs = run("ads fill all on\nscene MainMenu\nseconds 2\n" +
                   repeat(std::string("click UgradeButton\n") + kWatchOne, 9) + "click SelectButton\nseconds 3\n" +
                   repeat(std::string("click unlockLevelButton\n") + kWatchOne, 19) +
                   "click closeLevelSelectionpanel\nseconds 1\nclick NextCar\nseconds 1\n" +
                   repeat(std::string("click UnlockButton\n") + kWatchOne, 5));
  // The next test finds 0.1 stored when nothing was earned, so the nine rewards must add about
  // 0.9. A lower bound tolerates a float that lands slightly off a round figure.
  EXPECT_GE(prefs["accerelation"]["value"].get<float>(), 0.99f);
  EXPECT_GE(prefs["speed"]["value"].get<float>(), 1.04f);
  EXPECT_EQ(prefs["Car1"]["value"], 5);
  EXPECT_EQ(prefs["unlocked_levels_video"]["value"], 19);
  EXPECT_EQ(prefs["unlockedLevels"]["value"], 29);
  auto events = customEvents();
  // Event names differ from the object names clicked in the script: UnlockButton reports
  // UnlockallCarsButton, and unlockLevelButton reports UnlockNextLevelButton.
  EXPECT_EQ(std::count(events.begin(), events.end(), "UpgradeCarButton"), 9);
  EXPECT_EQ(std::count(events.begin(), events.end(), "UnlockallCarsButton"), 5);
  EXPECT_EQ(std::count(events.begin(), events.end(), "UnlockNextLevelButton"), 19);
}

TEST_F(RewardedAdFlowTest, AViewerWhoClosesEveryVideoEarnsNothing) {
  auto prefs = run("ads fill all on\nads viewer close\nscene MainMenu\nseconds 2\n" +
                   repeat(std::string("click UgradeButton\n") + kWatchOne, 3) +
                   "click NextCar\nseconds 1\n" + repeat(std::string("click UnlockButton\n") + kWatchOne, 3));
  EXPECT_FLOAT_EQ(prefs["accerelation"]["value"].get<float>(), 0.1f);
  // Both a missing Car1 entry and a stored 0 count as nothing earned.
  EXPECT_FALSE(prefs.contains("Car1") && prefs["Car1"]["value"] != 0);
  auto events = customEvents();
  // Events count presses, not rewards, so they reach 3 even though the stored values do not move.
  EXPECT_EQ(std::count(events.begin(), events.end(), "UpgradeCarButton"), 3) << "the presses were made";
  EXPECT_EQ(std::count(events.begin(), events.end(), "UnlockallCarsButton"), 3);
  const auto& shown = app.engine().system<engine::SimulatedAdNetworks>()->shown();
  // 3 upgrade presses and 3 unlock presses make 6.
  EXPECT_EQ(shown.size(), 6u) << "and a video came up for each";
  for (const auto& ad : shown) EXPECT_EQ(ad.kind, "rewardedVideo");
}

}  // namespace
