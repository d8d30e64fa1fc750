// The loading scene's start-up: the ads-off rule and the way to the menu.
#include <algorithm>

#include "level/LevelFixture.h"
#include "menu/LoadingController.h"
#include "menu/MenuFixture.h"
#include "platform/device/Device.h"
#include "scenes/LoadingScene.h"

namespace {

using game::LoadingController;
using menu_testing::MenuTest;

TEST(AdsOffRule, ReadsTheThreeCharactersAfterTheFirstDash) {
  struct Case {
    const char* os;
    std::optional<int> level;
  };
  // With no dash the first three characters are read, so "123 Unix" gives 123 and "Linux" nothing.
  // Spaces around the number and a plus sign are accepted, but "2 7" is not a number. "API-27"
  // gives nothing when the text ends there, because only two characters follow the dash.
  for (auto c : {Case{"Android OS 8.1.0 / API-27 (OPM1.171019.011/4448085)", 27},
                 Case{"Android OS 9 / API-28 (PPR1.180610.011)", 28}, Case{"Linux 6.1.0", std::nullopt},
                 Case{"123 Unix", 123}, Case{"API-+27", 27}, Case{"x- 7 y", 7}, Case{"API-2 7", std::nullopt},
                 Case{"API-27", std::nullopt}, Case{"API-", std::nullopt}, Case{"a-b-c", std::nullopt},
                 Case{"", std::nullopt}}) {
    EXPECT_EQ(LoadingController::apiLevel(c.os), c.level) << '"' << c.os << '"';
  }
}

class StartUpTest : public MenuTest {
 protected:
  void startGame() {
    // The menu scene has to be registered before the loading scene runs, since that scene goes on
    // to it by name.
    engine().registerScene("MainMenu", game::buildMainMenuScene);
    loadScene("Loading", game::buildLoadingScene);
  }
  // Frames until the menu is up; the seconds it took.
  double secondsToMenu() {
    // Gives up after 600 frames, or 10 s, and returns -1, which fails the callers' time checks
    // instead of hanging the test.
    for (int frame = 1; frame <= 600; ++frame) {
      frames(1);
      if (engine().sceneName() == "MainMenu") return frame / 60.0;
    }
    return -1;
  }
};

TEST_F(StartUpTest, ApiLevelTwentySevenSwitchesAdsOffForGood) {
  struct Case {
    const char* os;
    bool adsOff;
  };
  for (auto c : {Case{"Android OS 8.1.0 / API-27 (OPM1)", true}, Case{"Android OS 9 / API-28 (PPR1)", false},
                 Case{"Linux", false}}) {
    SCOPED_TRACE(c.os);
    // A new game each round, or the key stored by the first case would still be there for the
    // cases that expect none.
    freshGame();
    engine::Device::setOperatingSystem(c.os);
    startGame();
    EXPECT_EQ(prefs().hasKey("DoNotShowAds"), c.adsOff);
    if (c.adsOff) {
      EXPECT_EQ(prefs().getInt("DoNotShowAds"), 1);
    }
    EXPECT_NEAR(secondsToMenu(), 1.5, 4.5 / 60) << "the menu follows whatever the rule found";
  }
}

TEST_F(StartUpTest, AnOfflineStartStillReachesTheMenu) {
  engine::Device::setInternetReachability(engine::NetworkReachability::NotReachable);
  startGame();
  EXPECT_EQ(engine().sceneName(), "Loading");
  double at = secondsToMenu();
  // Never early, and at most four frames late.
  EXPECT_GE(at, 1.5);
  EXPECT_LE(at, 1.5 + 4.0 / 60);
}

TEST_F(StartUpTest, InternetOnIsSentOnlyWhenTheDeviceIsOnline) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    freshGame();
    // A new recorder for each round, so the offline count cannot include the event from the online
    // one.
    level_testing::RecordingAnalytics analytics;
    engine::Device::setInternetReachability(online ? engine::NetworkReachability::ViaCarrier
                                                   : engine::NetworkReachability::NotReachable);
    startGame();
    secondsToMenu();
    const auto& sent = analytics.events;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "custom:InternetOn"), online ? 1 : 0);
  }
}

}  // namespace
