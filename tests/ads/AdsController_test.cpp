/*
 * Follows the ad service from start-up through loading, showing and closing, and checks its flags,
 * SDK objects and log lines. The connection and the ads-off setting are read when the service
 * starts, so tests set them before addService. Simulated time then moves in steps chosen to fall
 * just before or just after an expected event. Other tests cover a second service in a later
 * scene, finding the service by lookup, and SDK failures during start-up.
 */
#include <gtest/gtest.h>

#include "ads/AdServiceFixture.h"
#include "platform/core/Time.h"
#include "platform/sdk/SdkOverlay.h"

namespace {

using ads_testing::AdServiceTest;
using engine::AdNetworkId;
using game::AdsController;

class AdsControllerTest : public AdServiceTest {};

TEST_F(AdsControllerTest, StartsBothNetworksHalfASecondInAndLoadsEveryKind) {
  auto& service = addService();
  // Checked at 0.45 s and again at 0.55 s, on either side of the half-second wait. The further 1.1
  // s lets the first loads finish.
  seconds(0.45);
  EXPECT_FALSE(networks().initialised(AdNetworkId::Banner));
  seconds(0.1);
  EXPECT_TRUE(networks().initialised(AdNetworkId::Banner));
  EXPECT_TRUE(networks().initialised(AdNetworkId::Video));
  EXPECT_EQ(networks().gameId(), "game-7");
  EXPECT_TRUE(logged("<color=green> Ads Initialized </color>"));
  seconds(1.1);
  EXPECT_TRUE(networks().loadedNow(service._interstitialMain.get()));
  EXPECT_TRUE(networks().loadedNow(service._interstitialGame.get()));
  EXPECT_TRUE(networks().loadedNow(service._interstitialRewarded.get()));
  EXPECT_TRUE(networks().loadedNow(service.rewardBasedVideo.get()));
  EXPECT_EQ(networks().bannerState(service._bannerView.get()), "hidden") << "until a scene asks for it";
  EXPECT_EQ(networks().bannerState(service._largebannerView.get()), "hidden");
  EXPECT_TRUE(logged("HandleRewardBasedVideoLoaded event received"));
  EXPECT_TRUE(networks().placementReady("Rewarded_Android"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The decision is made once, at start-up: without a connection the flags are cleared and neither
// network is started. Nothing tries again when the connection returns, so the service stays idle
// for the rest of the run.
TEST_F(AdsControllerTest, StartedOfflineNothingIsEverLoadedOrShownEvenWhenTheNetworkReturns) {
  offline();
  auto& service = addService();
  // One frame is enough for the flags, since they are cleared well before the half-second wait is
  // over.
  frames(1);
  EXPECT_FALSE(service._isAdmobBannerAdAvailable);
  EXPECT_FALSE(service._isUnityAds);
  EXPECT_FALSE(service._isInterstialMainAdAvailable);
  EXPECT_FALSE(service._isInterstialGameAdAvailable);
  EXPECT_FALSE(service._isAdmobRewardedAdAvailable);
  EXPECT_TRUE(service._isInterstialRewardedAdAvailable) << "start-up leaves this one";

  online();
  settle();
  // A reward is owed so that the rewarded requests have something they could pay; otherwise the
  // empty paid list at the end would prove nothing.
  menu.carUnlockVideo = true;
  for (auto show : {&AdsController::Show_SmallBanner, &AdsController::Show_LargeBanner,
                    &AdsController::Show_Admob_InterstitialMain, &AdsController::Show_Admob_InterstitialGame,
                    &AdsController::Show_Admob_InterstitialRewarded, &AdsController::ShowAdmobRewardedVideo,
                    &AdsController::UnityVideo_Ad, &AdsController::UnityRewarded,
                    &AdsController::Unity_InterstitialGame_Ad, &AdsController::Unity_InterstitialMain_Ad,
                    &AdsController::ShowRewardedVideo_InterstitialAd}) {
    (service.*show)();
    // Gives an ad or a late load time to appear and finish before the next operation is tried.
    seconds(6);
  }
  EXPECT_FALSE(networks().initialised(AdNetworkId::Banner));
  EXPECT_FALSE(networks().initialised(AdNetworkId::Video));
  EXPECT_TRUE(networks().shown().empty());
  EXPECT_TRUE(engine::SdkOverlay::current().banners.empty());
  EXPECT_TRUE(menu.paid.empty());
}

// With ads switched off a reduced start-up runs: the banner network starts, the video network does
// not, and the banner views and plain interstitials stay null. Both rewarded kinds load, yet a
// rewarded request shows nothing and leaves the reward owed.
TEST_F(AdsControllerTest, WithAdsSwitchedOffOnlyTheRewardedKindsLoadAndNothingPays) {
  switchAdsOff();
  auto& service = addService();
  settle();
  EXPECT_TRUE(networks().initialised(AdNetworkId::Banner));
  EXPECT_FALSE(networks().initialised(AdNetworkId::Video));
  EXPECT_EQ(service._bannerView, nullptr);
  EXPECT_EQ(service._largebannerView, nullptr);
  EXPECT_EQ(service._interstitialMain, nullptr);
  EXPECT_EQ(service._interstitialGame, nullptr);
  EXPECT_TRUE(networks().loadedNow(service.rewardBasedVideo.get()));
  EXPECT_TRUE(networks().loadedNow(service._interstitialRewarded.get()));
  EXPECT_FALSE(logged("<color=green> Ads Initialized </color>"));

  menu.levelUnlockVideo = true;
  service.ShowRewardedVideo_InterstitialAd();
  seconds(6);
  EXPECT_TRUE(networks().shown().empty());
  EXPECT_TRUE(menu.paid.empty());
  EXPECT_TRUE(menu.levelUnlockVideo);
}

// The failure applies to the next interstitial load only, and the menu's interstitial is requested
// before the gameplay one, so it is the one that fails.
TEST_F(AdsControllerTest, AFailedMenuInterstitialIsUnavailableUntilALaterRequestLoadsIt) {
  networks().failNextLoad(AdNetworkId::Banner, "interstitial", "No fill");
  auto& service = addService();
  settle();
  EXPECT_FALSE(service._isInterstialMainAdAvailable);
  EXPECT_TRUE(service._isInterstialGameAdAvailable) << "the failure was the menu's only";
  seconds(3);
  EXPECT_FALSE(service._isInterstialMainAdAvailable) << "no retry by itself";

  service.Show_Admob_InterstitialMain();  // loaded but not available: nothing shown, a new request
  EXPECT_EQ(networks().showing(), std::nullopt);
  seconds(1.1);
  EXPECT_TRUE(service._isInterstialMainAdAvailable);

  // Counted from this show: the replacement has loaded by 1.1 s, the ad closes at 2 s and clears
  // the flag although that replacement was ready, and the load started by the close sets it again
  // by 3.2 s.
  service.Show_Admob_InterstitialMain();
  seconds(1.1);
  EXPECT_EQ(shownKinds(), std::vector<std::string>{"interstitial"});
  EXPECT_TRUE(service._isInterstialMainAdAvailable) << "the request made at the show has loaded";
  seconds(1.0);  // closed after its 2 s
  EXPECT_FALSE(service._isInterstialMainAdAvailable) << "a close always reports unavailable";
  seconds(1.1);
  EXPECT_TRUE(service._isInterstialMainAdAvailable) << "and starts a new load";
}

// Unlike the rewarded videos, the rewarded interstitial pays when it opens, so a viewer who closes
// it at once still gets the reward.
TEST_F(AdsControllerTest, OpeningTheRewardedInterstitialPaysEvenIfTheViewerClosesItAtOnce) {
  // With both networks' rewarded videos unavailable, the request falls through to the rewarded
  // interstitial. The viewer is set to close ads early to show that watching does not matter here.
  networks().setFill(AdNetworkId::Banner, "rewardedVideo", false);
  networks().setFill(AdNetworkId::Video, "Rewarded_Android", false);
  networks().setViewer(engine::AdViewer::Close);
  auto& service = addService();
  settle();
  menu.carUpgradeVideo = true;
  service.ShowRewardedVideo_InterstitialAd();
  EXPECT_EQ(networks().showing(), "interstitial");
  frames(1);
  EXPECT_EQ(menu.paid, std::vector<std::string>{"onCarUpgraded"}) << "paid in the frame it opened";
  seconds(2.1);
  // The close must not pay a second time.
  EXPECT_EQ(menu.paid.size(), 1u);
  EXPECT_FALSE(service._isInterstialRewardedAdAvailable);
  EXPECT_FALSE(service._Skip) << "cleared by the next update";
}

// The later scene brings its own copy under another name. The first service survives the scene
// change and stays the instance, while the copy removes itself within a frame.
TEST_F(AdsControllerTest, ASecondServiceInALaterSceneRemovesItselfAndTheFirstKeepsServing) {
  engine().registerScene("MainMenu", [this](engine::Engine&) { addService("AdsController (2)"); });
  auto& first = addService();
  settle();
  engine().loadScene("MainMenu");
  frames(1);
  EXPECT_EQ(AdsController::Instance(), &first);
  EXPECT_EQ(engine().findObjectsOfType<AdsController>().size(), 1u);
  // Waits past the start-up time again, so that a copy still alive would have logged its own
  // initialisation and raised the count below to two.
  settle();
  int initialisations = 0;
  for (const auto& line : engine().log().lines()) initialisations += line == "<color=green> Ads Initialized </color>";
  EXPECT_EQ(initialisations, 1) << "the copy never started";
  first.Show_Admob_InterstitialGame();
  EXPECT_EQ(networks().showing(), "interstitial");
}

// The lookup has to pass over a service on an inactive object, find it once the object is active,
// and still have it after a scene change.
TEST_F(AdsControllerTest, InstanceFindsAnUnregisteredServiceAndKeepsItAcrossLoads) {
  EXPECT_EQ(AdsController::Instance(), nullptr);
  engine().registerScene("Loading", [](engine::Engine& e) {
    auto& inactive = e.createObject("AdsController");
    inactive.setActive(false);
    inactive.addComponent<AdsController>();
  });
  // This scene creates nothing, so a service found after loading it must be the one carried over.
  engine().registerScene("Game", [](engine::Engine&) {});
  engine().loadScene("Loading");
  frames(1);
  EXPECT_EQ(AdsController::Instance(), nullptr) << "only active services count";
  auto* object = engine().roots().front();
  object->setActive(true);
  ASSERT_NE(AdsController::Instance(), nullptr);
  engine().loadScene("Game");
  frames(1);
  EXPECT_NE(AdsController::Instance(), nullptr);
}

// The rows reveal the order of start-up: video network, banner network, banner views, rewarded
// video, interstitials, then the final log line. A failure while starting a network or creating
// the rewarded video ends the sequence there, so the later objects stay null. Banner and
// interstitial requests catch their own failure, and the steps after them still run.
TEST_F(AdsControllerTest, AFailingSdkStepEndsTheFullInitialisationThereButRequestsCatchTheirOwn) {
  struct Case {
    AdNetworkId network;
    const char* operation;
    bool bannerStarted, videoStarted, bannersMade, interstitialsMade, rewardedMade, finished;
  };
  const Case cases[] = {
      {AdNetworkId::Video, "initialize", false, false, false, false, false, false},
      {AdNetworkId::Banner, "initialize", false, true, false, false, false, false},
      {AdNetworkId::Banner, "createInterstitial", true, true, true, false, true, true},
      {AdNetworkId::Banner, "createBannerView", true, true, false, true, true, true},
      {AdNetworkId::Banner, "createRewardBasedVideo", true, true, true, false, false, false},
  };
  for (const auto& c : cases) {
    // A fresh engine per case: the service starts once per run.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->addSystem(std::make_unique<engine::PrefsSystem>(dir_.path() / (std::string(c.operation) + ".json")));
    // The fixture's pointer still refers to the destroyed engine's networks until it is set here.
    networks_ = &engine_->addSystem(std::make_unique<engine::SimulatedAdNetworks>(
        *engine_, engine::SimulatedAdsConfig{true, engine::AdViewer::Watch, 1.0}));
    // Must be switched on before the service starts, since each of these operations is first tried
    // during start-up. It needs no switching off, as the next row builds new networks.
    networks().setThrowing(c.network, c.operation, true);
    auto& service = addService();
    settle();
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(networks().initialised(AdNetworkId::Banner), c.bannerStarted);
    EXPECT_EQ(networks().initialised(AdNetworkId::Video), c.videoStarted);
    EXPECT_EQ(service._bannerView != nullptr, c.bannersMade);
    EXPECT_EQ(service._interstitialMain != nullptr, c.interstitialsMade);
    EXPECT_EQ(service.rewardBasedVideo != nullptr, c.rewardedMade);
    EXPECT_EQ(logged("<color=green> Ads Initialized </color>"), c.finished);
    EXPECT_TRUE(engine().log().errors().empty()) << "dropped without a message";
  }
}

// The same rewarded video failure that the full start-up drops in silence leaves the reduced one
// and lands in the engine's error log. The entry must contain the name of the step that failed.
TEST_F(AdsControllerTest, TheReducedInitialisationCatchesNothing) {
  switchAdsOff();
  networks().setThrowing(AdNetworkId::Banner, "createRewardBasedVideo", true);
  addService();
  settle();
  ASSERT_EQ(engine().log().errors().size(), 1u);
  EXPECT_NE(engine().log().errors()[0].find("AdsIntializeForApi"), std::string::npos) << engine().log().errors()[0];
}

// The failed load comes from the simulated network; the other events are raised by calling the
// handlers directly, with no ad on screen.
TEST_F(AdsControllerTest, TheRewardedVideoWritesItsFiveLogLines) {
  networks().failNextLoad(AdNetworkId::Banner, "rewardedVideo", "Request timed out");
  auto& service = addService();
  settle();
  EXPECT_TRUE(logged("HandleRewardBasedVideoFailedToLoad event received with message: Request timed out"));
  EXPECT_FALSE(networks().loadedNow(service.rewardBasedVideo.get()));
  seconds(3);
  EXPECT_FALSE(networks().loadedNow(service.rewardBasedVideo.get())) << "a failed rewarded video is not retried";

  struct Amount {
    double amount;
    const char* line;
  };
  // The amounts fix the number format: 10 has no decimals, and 0.1 must not show the digits of its
  // inexact binary value.
  for (auto a : {Amount{10, "HandleRewardBasedVideoRewarded event received for 10 coins"},
                 Amount{2.5, "HandleRewardBasedVideoRewarded event received for 2.5 coins"},
                 Amount{0.1, "HandleRewardBasedVideoRewarded event received for 0.1 coins"}}) {
    service.HandleRewardBasedVideoRewarded({}, engine::Reward{"coins", a.amount});
    EXPECT_TRUE(logged(a.line)) << a.line;
  }
  service.HandleRewardBasedVideoOpened({}, {});
  EXPECT_TRUE(logged("HandleRewardBasedVideoOpened event received"));
  service.HandleRewardBasedVideoClosed({}, {});
  EXPECT_TRUE(logged("HandleRewardBasedVideoClosed event received"));
  // Calling the close handler started a load, which has finished after 1.1 s. The three quiet
  // seconds above rule out that it came from a retry.
  seconds(1.1);
  EXPECT_TRUE(networks().loadedNow(service.rewardBasedVideo.get())) << "a close loads the next one";
}

// Works on the record alone, without an engine. The small and large banners receive the same unit
// id, as do the menu and gameplay interstitials, so after this call an id no longer tells those
// pairs apart. The app id, the game id and both positions must come through unchanged.
TEST(AdRecordTest, CopyDataTestAdsReplacesOnlyTheFiveUnitIds) {
  game::Ad_Ids ids = ads_testing::testIds();
  ids.CopyDataTestAds();
  EXPECT_EQ(ids.admobBannerId, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(ids.admobLargeBannerId, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(ids.interstitialMainId, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(ids.interstitialGameId, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(ids.admobRewardedVideoId, "ca-app-pub-3940256099942544/5224354917");
  EXPECT_EQ(ids.admobAppId, "app-0");
  EXPECT_EQ(ids.unityId, "game-7");
  EXPECT_EQ(ids.bannerPosition, engine::AdPosition::Top);
  EXPECT_EQ(ids.largeBannerPosition, engine::AdPosition::BottomLeft);
}

}  // namespace
