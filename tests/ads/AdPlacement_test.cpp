/*
 * Drives the ad service against simulated networks and checks which ads appear, which rewards are
 * paid and which banners stay visible. A test sets up the networks, gets a loaded service from
 * ready(), calls a placement and lets simulated time run until the ad has ended. It then compares
 * the networks' record of shown ads with the fake menu's list of payments. Tables that share one
 * service across their rows put flags, fills or failures back between rows, since the service
 * keeps its state.
 */
#include <gtest/gtest.h>

#include "ads/AdCallBack.h"
#include "ads/AdServiceFixture.h"
#include "platform/sdk/SdkOverlay.h"

namespace {

using ads_testing::AdServiceTest;
using engine::AdNetworkId;
using game::AdsController;
using Kinds = std::vector<std::string>;

class AdPlacementTest : public AdServiceTest {
 protected:
  // Call this after setting the fills that the first loads should meet: it adds the service and
  // waits until start-up and those loads are over.
  AdsController& ready() {
    auto& service = addService();
    settle();
    return service;
  }
  // Until the ad on screen is done and everything shown has loaded again.
  void afterTheAd() { seconds(7); }
};

// The state flips on each call whether or not an ad appears. From 0 the first call moves it to 1
// and asks the video network first, the second moves it back to 0 and asks the banner network. A
// video network with nothing to show passes its turn to the other one, which is why the second row
// lists four interstitials.
TEST_F(AdPlacementTest, FullScreenAdsAlternateBetweenTheNetworks) {
  struct Case {
    const char* name;
    bool videoFills, interstitialFills;
    Kinds shown;  // after four gameplay calls
  };
  const Case cases[] = {
      {"both ready", true, true, {"Interstitial_Android", "interstitial", "Interstitial_Android", "interstitial"}},
      {"video network never ready", false, true, {"interstitial", "interstitial", "interstitial", "interstitial"}},
      {"nothing ready", false, false, {}},
  };
  for (const auto& c : cases) {
    // Each row gets a new engine with its own preferences file, so no stored value passes from one
    // row to the next. The fixture's networks_ points into the old engine and must be set again
    // before networks() is used.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->addSystem(std::make_unique<engine::PrefsSystem>(dir_.path() / (std::string(c.name) + ".json")));
    networks_ = &engine_->addSystem(std::make_unique<engine::SimulatedAdNetworks>(
        *engine_, engine::SimulatedAdsConfig{true, engine::AdViewer::Watch, 1.0}));
    networks().setFill(AdNetworkId::Video, c.videoFills);
    // Naming the kind limits this to interstitials; the banner network can still fill its rewarded
    // video.
    networks().setFill(AdNetworkId::Banner, "interstitial", c.interstitialFills);
    auto& service = ready();
    std::vector<int> states;
    for (int call = 0; call < 4; ++call) {
      service.Unity_InterstitialGame_Ad();
      states.push_back(service._y);
      afterTheAd();
    }
    EXPECT_EQ(shownKinds(), c.shown) << c.name;
    EXPECT_EQ(states, (std::vector<int>{1, 0, 1, 0})) << c.name << ": the state flips on every call";
    EXPECT_EQ(service._z, 0) << "the menu's state is its own";
  }
}

// One gameplay call comes first and takes the video turn. The menu's first ad is a video all the
// same, which shows that the two placements do not share a turn.
TEST_F(AdPlacementTest, TheMenuAlternationKeepsItsOwnTurnAndStartsWithTheVideo) {
  auto& service = ready();
  service.Unity_InterstitialGame_Ad();
  afterTheAd();
  service.Unity_InterstitialMain_Ad();
  afterTheAd();
  service.Unity_InterstitialMain_Ad();
  afterTheAd();
  EXPECT_EQ(shownKinds(), (Kinds{"Interstitial_Android", "Interstitial_Android", "interstitial"}));
  // Both interstitials are recorded under the same kind, so the unit id is what tells the menu's
  // ad from the gameplay one.
  EXPECT_EQ(networks().shown().back().unitId, "unit-main");
}

// The first request finds nothing to show and leaves its flag set. Once the video network fills, a
// request made for another reward pays both, because a completed ad settles the flags that are set
// and not just the one that prompted it.
TEST_F(AdPlacementTest, ARewardOwedWhileNothingIsReadyIsPaidByTheNextCompletedAd) {
  networks().setFill(AdNetworkId::Banner, false);
  networks().setFill(AdNetworkId::Video, false);
  auto& service = ready();
  menu.carUnlockVideo = true;
  service.ShowRewardedVideo_InterstitialAd();
  afterTheAd();
  EXPECT_TRUE(networks().shown().empty());
  EXPECT_TRUE(menu.paid.empty());
  EXPECT_TRUE(menu.carUnlockVideo) << "the flag waits";

  networks().setFill(AdNetworkId::Video, true);  // the video network retries by itself
  // Long enough for the video network's own retry to load an ad; without the wait the second
  // request could find nothing again.
  seconds(2.5);
  menu.levelUnlockVideo = true;
  service.ShowRewardedVideo_InterstitialAd();
  afterTheAd();
  EXPECT_EQ(shownKinds(), Kinds{"Rewarded_Android"});
  EXPECT_EQ(menu.paid, (Kinds{"CarUnlockRewarded", "onLevelUnlockedVideo"}));
}

// The flags are raised as level, upgrade, car but paid as upgrade, car, level, so the order comes
// from the service and not from the order of the requests. The second request puts no second ad on
// screen; its flags are paid because they are set before the first ad completes.
TEST_F(AdPlacementTest, OneCompletionPaysEveryOwedRewardUpgradeFirstThenCarThenLevel) {
  auto& service = ready();
  menu.levelUnlockVideo = true;
  service.ShowRewardedVideo_InterstitialAd();
  menu.carUpgradeVideo = true;
  menu.carUnlockVideo = true;
  service.ShowRewardedVideo_InterstitialAd();  // the first one is still on screen
  afterTheAd();
  EXPECT_EQ(shownKinds(), Kinds{"rewardedVideo"});
  EXPECT_EQ(menu.paid, (Kinds{"onCarUpgraded", "CarUnlockRewarded", "onLevelUnlockedVideo"}));
  EXPECT_TRUE(logged("<color=green> Unity Game + Admob Rewarded </color>"));
}

// Payment goes through the menu's hooks. While the menu reports itself absent no handler runs, and
// since the handlers are what clear the flags, the reward stays owed.
TEST_F(AdPlacementTest, NothingIsPaidWithoutTheMenuAndTheFlagsStaySet) {
  auto& service = ready();
  menu.present = false;
  menu.carUpgradeVideo = true;
  service.ShowRewardedVideo_InterstitialAd();
  afterTheAd();
  EXPECT_TRUE(menu.paid.empty());
  EXPECT_TRUE(menu.carUpgradeVideo);
}

// A reward is paid when the viewer watches to the end, on either network. Closing early, skipping
// or a failed show pays nothing and leaves the flag set, so the flag is expected to be the
// opposite of the payment in each row.
TEST_F(AdPlacementTest, HowTheRewardedAdEndsDecidesThePayment) {
  struct Case {
    const char* name;
    bool firstNetwork;  // else the second network's rewarded placement
    engine::AdViewer viewer;
    bool showFails;
    bool paid;
  };
  const Case cases[] = {
      {"first network, watched", true, engine::AdViewer::Watch, false, true},
      {"first network, closed before the reward", true, engine::AdViewer::Close, false, false},
      {"second network, finished", false, engine::AdViewer::Watch, false, true},
      {"second network, skipped", false, engine::AdViewer::Skip, false, false},
      {"second network, failed", false, engine::AdViewer::Watch, true, false},
  };
  auto& service = ready();
  for (const auto& c : cases) {
    // Writing the availability flag by hand picks the network for the row: false sends the request
    // past the first network to the second, although the first may have a video loaded.
    service._isAdmobRewardedAdAvailable = c.firstNetwork;
    networks().setViewer(c.viewer);
    // This failure is used up by the next show, so it must be set just before the request.
    if (c.showFails) networks().failNextShow(AdNetworkId::Video, "Rewarded_Android");
    menu.paid.clear();
    menu.carUpgradeVideo = true;
    service.ShowRewardedVideo_InterstitialAd();
    afterTheAd();
    EXPECT_EQ(!menu.paid.empty(), c.paid) << c.name;
    EXPECT_EQ(menu.carUpgradeVideo, !c.paid) << c.name;
    menu.carUpgradeVideo = false;
  }
  // Five rows leave four entries, because the show that failed is not recorded as shown.
  EXPECT_EQ(shownKinds(), (Kinds{"rewardedVideo", "rewardedVideo", "Rewarded_Android", "Rewarded_Android"}));
  EXPECT_TRUE(logged("HandleRewardBasedVideoClosed event received"));
}

// Being offline makes no difference to hiding. With ads switched off the small banner ignores the
// hide call and stays on screen, while the large one is still hidden.
TEST_F(AdPlacementTest, HideRulesWithAndWithoutNetworkAndWithAdsSwitchedOff) {
  struct Case {
    bool online, adsOff;
    const char* small;  // after Hide_SmallBanner
    const char* large;  // after Hide_LargeBanner
  };
  const Case cases[] = {
      {true, false, "hidden", "hidden"},
      {false, false, "hidden", "hidden"},
      {true, true, "shown", "hidden"},
      {false, true, "shown", "hidden"},
  };
  // The service has to start with ads on, since a start with ads off creates no banner views at
  // all.
  auto& service = ready();
  for (const auto& c : cases) {
    // Each row returns to online with ads on and shows both banners first. The asserts make sure
    // of that starting point; without it a later "hidden" would prove nothing about the hide call.
    online();
    prefs().deleteKey("DoNotShowAds");
    service.Show_SmallBanner();
    service.Show_LargeBanner();
    ASSERT_EQ(networks().bannerState(service._bannerView.get()), "shown");
    ASSERT_EQ(networks().bannerState(service._largebannerView.get()), "shown");
    if (!c.online) offline();
    if (c.adsOff) switchAdsOff();
    service.Hide_SmallBanner();
    service.Hide_LargeBanner();
    SCOPED_TRACE(std::string(c.online ? "online" : "offline") + (c.adsOff ? ", ads off" : ""));
    EXPECT_EQ(networks().bannerState(service._bannerView.get()), c.small);
    EXPECT_EQ(networks().bannerState(service._largebannerView.get()), c.large);
  }
}

// The debug line is written before the flag decides anything, so a line in the log does not mean
// that a banner appeared. The lines end with the position from the test record, Top for the small
// banner and BottomLeft for the large one.
TEST_F(AdPlacementTest, ShowingTheSmallBannerWithItsFlagClearedOnlyWritesTheDebugLine) {
  auto& service = ready();
  service.Hide_SmallBanner();
  service._isAdmobBannerAdAvailable = false;
  service.Show_SmallBanner();
  EXPECT_EQ(networks().bannerState(service._bannerView.get()), "hidden");
  EXPECT_TRUE(logged("<color=green>Calling :- ShowAdMobBanner </color>Top"));
  service.showDebugs = false;
  service._isAdmobBannerAdAvailable = true;
  // Takes the lines logged so far, so that the emptiness check below sees just what the next call
  // writes.
  engine().log().takeNew();
  service.Show_LargeBanner();
  EXPECT_TRUE(engine().log().takeNew().empty()) << "debug lines follow showDebugs";
  service.showDebugs = true;
  service.Show_LargeBanner();
  EXPECT_TRUE(logged("<color=green> ShowAdMobLargeBanners </color>BottomLeft"));
}

// Each row makes a single SDK operation throw and calls one method of the service. Showing a
// banner and the two alternating placements let the failure through to the caller; the hides, the
// direct shows and the rewarded requests swallow it. Callers of the first group must be ready for
// an exception.
TEST_F(AdPlacementTest, WhichOperationsDropAnSdkFailureAndWhichLetItEscape) {
  struct Case {
    const char* name;
    void (AdsController::*operation)();
    AdNetworkId network;
    const char* failing;
    bool escapes;
  };
  const Case cases[] = {
      {"Show_SmallBanner", &AdsController::Show_SmallBanner, AdNetworkId::Banner, "show", true},
      {"Show_LargeBanner", &AdsController::Show_LargeBanner, AdNetworkId::Banner, "show", true},
      {"Hide_SmallBanner", &AdsController::Hide_SmallBanner, AdNetworkId::Banner, "hide", false},
      {"Hide_LargeBanner", &AdsController::Hide_LargeBanner, AdNetworkId::Banner, "hide", false},
      {"Show_Admob_InterstitialMain", &AdsController::Show_Admob_InterstitialMain, AdNetworkId::Banner, "isLoaded",
       false},
      {"Show_Admob_InterstitialRewarded", &AdsController::Show_Admob_InterstitialRewarded, AdNetworkId::Banner,
       "destroy", false},
      {"ShowAdmobRewardedVideo", &AdsController::ShowAdmobRewardedVideo, AdNetworkId::Banner, "show", false},
      {"UnityVideo_Ad", &AdsController::UnityVideo_Ad, AdNetworkId::Video, "isReady", false},
      {"UnityRewarded", &AdsController::UnityRewarded, AdNetworkId::Video, "show", false},
      {"ShowRewardedVideo_InterstitialAd", &AdsController::ShowRewardedVideo_InterstitialAd, AdNetworkId::Banner,
       "isLoaded", false},
      {"Unity_InterstitialGame_Ad", &AdsController::Unity_InterstitialGame_Ad, AdNetworkId::Video, "isReady", true},
      {"Unity_InterstitialMain_Ad", &AdsController::Unity_InterstitialMain_Ad, AdNetworkId::Banner, "isLoaded", true},
  };
  networks().setFill(AdNetworkId::Video, false);  // so the alternation asks the banner network too
  auto& service = ready();
  for (const auto& c : cases) {
    networks().setThrowing(c.network, c.failing, true);
    if (c.escapes) {
      EXPECT_THROW((service.*c.operation)(), engine::SdkFailure) << c.name;
    } else {
      EXPECT_NO_THROW((service.*c.operation)()) << c.name;
    }
    // The service and the networks are shared by all rows, so a failure left switched on would
    // also hit the rows that follow.
    networks().setThrowing(c.network, c.failing, false);
  }
}

// The banner is hidden first so that the custom call has to show it. Center differs from the
// record's BottomLeft, which proves that the banner was moved and not just shown again.
TEST_F(AdPlacementTest, TheCustomLargeBannerMovesShowsAndHides) {
  auto& service = ready();
  service.Hide_LargeBanner();
  service.Show_LargeBannerCustom(engine::AdPosition::Center);
  EXPECT_TRUE(service._bigBanner);
  ASSERT_EQ(networks().bannerState(service._largebannerView.get()), "shown");
  EXPECT_EQ(engine::SdkOverlay::current().banners.back().position, engine::AdPosition::Center);
  service.Hide_LargeBannerCustom();
  EXPECT_FALSE(service._bigBanner);
  EXPECT_EQ(networks().bannerState(service._largebannerView.get()), "hidden");
}

// First every listed facade call runs with no service in existence and must return quietly. Then a
// service is added and a few calls are checked for their effect on it.
TEST_F(AdPlacementTest, TheFacadeForwardsToTheServiceAndDoesNothingWithoutOne) {
  auto& facade = object("AdCallBack").addComponent<game::AdCallBack>();
  EXPECT_EQ(game::AdCallBack::instance.get(), &facade);
  using Op = void (game::AdCallBack::*)();
  const Op all[] = {&game::AdCallBack::Banner, &game::AdCallBack::HideBanner, &game::AdCallBack::LargeBanner,
                    &game::AdCallBack::HideLargeBanner, &game::AdCallBack::InterstitialAdMainmenu,
                    &game::AdCallBack::InterstitialAdGamePlay, &game::AdCallBack::VerivodOzeda_AdmobMain,
                    &game::AdCallBack::VerivodOzeda_AdmobGame, &game::AdCallBack::AdmobRewardedAd,
                    &game::AdCallBack::AdmobRewardedInterstitialAd, &game::AdCallBack::UnityRewardedAd,
                    &game::AdCallBack::UnityVideo, &game::AdCallBack::ShowRewardedVideoAd,
                    &game::AdCallBack::ShowRewardedVideoInterstitialAd};
  for (Op op : all) EXPECT_NO_THROW((facade.*op)());

  auto& service = ready();
  facade.HideBanner();
  EXPECT_EQ(networks().bannerState(service._bannerView.get()), "hidden");
  facade.Banner();
  EXPECT_EQ(networks().bannerState(service._bannerView.get()), "shown");
  // This call ends up in the gameplay alternation: the state goes from 0 to 1 and the video
  // network gets the first turn.
  facade.VerivodOzeda_AdmobGame();
  EXPECT_EQ(service._y, 1);
  EXPECT_EQ(shownKinds(), Kinds{"Interstitial_Android"});
}

}  // namespace
