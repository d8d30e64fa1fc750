/*
 * Runs simulated banner and video ad networks frame by frame and checks what callers hear and what
 * the overlay shows. The fixture installs the networks in the engine, a listener component
 * subscribes to an ad's events, and the tests then advance engine time past the load delay of
 * about a second. Subscribing comes before loading, and a frame has to pass after a show before
 * its opening is heard. Both networks share one full-screen slot and one overlay, so an ad of one
 * network can keep the other's from showing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Time.h"
#include "platform/sdk/SimulatedAds.h"
#include "support/EngineFixture.h"

namespace {

using engine::AdNetworkId;
using engine::AdViewer;
using engine::SdkOverlay;
using engine::ShowResult;

// Hears an ad's events and notes each, with the frame and whether that frame's
// update has run yet.
class Listener : public engine::Component {
 public:
  std::vector<std::string> heard;
  // Number of the frame in which this component last updated; note() compares it with the current
  // frame.
  std::uint64_t lastUpdate = 0;

  void update() override { lastUpdate = engine::Time::frameCount(); }
  void note(const std::string& what) {
    heard.push_back(what);
    // If the last update was in frame 7 and an event arrives in frame 8, 7 < 8 gives true. Once
    // frame 8's update has run, the same comparison gives false.
    beforeUpdate = lastUpdate < engine::Time::frameCount();
  }
  // Notes are kept in order of delivery, so a test can compare the whole list. A failure carries
  // its message, which lets a test tell one cause from another.
  void listen(engine::InterstitialAd& ad) {
    auto& e = ad.events();
    e.onAdLoaded.subscribe(*this, [this](auto&, auto&) { note("loaded"); });
    e.onAdFailedToLoad.subscribe(*this, [this](auto&, auto& args) { note("failed: " + args.message); });
    e.onAdOpening.subscribe(*this, [this](auto&, auto&) { note("opening"); });
    e.onAdClosed.subscribe(*this, [this](auto&, auto&) { note("closed"); });
  }
  // Adds the reward to the interstitial's events, noted with its type, so its place between
  // opening and closing can be checked too.
  void listen(engine::RewardBasedVideoAd& ad) {
    auto& e = ad.events();
    e.onAdLoaded.subscribe(*this, [this](auto&, auto&) { note("loaded"); });
    e.onAdFailedToLoad.subscribe(*this, [this](auto&, auto& args) { note("failed: " + args.message); });
    e.onAdOpening.subscribe(*this, [this](auto&, auto&) { note("opening"); });
    e.onUserEarnedReward.subscribe(*this, [this](auto&, auto& r) { note("reward " + r.type); });
    e.onAdClosed.subscribe(*this, [this](auto&, auto&) { note("closed"); });
  }
  // Overwritten by each note, so it describes the latest event and not the whole list.
  bool beforeUpdate = false;
};

// The engine owns the networks and the listener; the fixture holds references to them. The default
// viewer watches ads to the end, and a test that needs another behaviour sets it before showing.
class SimulatedAdsTest : public testing_support::EngineTest {
 protected:
  SimulatedAdsTest()
      : ads(engine().addSystem(
            std::make_unique<engine::SimulatedAdNetworks>(engine(), engine::SimulatedAdsConfig{true, AdViewer::Watch, 1.0}))),
        listener(object("listener").addComponent<Listener>()) {
    frames(1);
  }

  // Returns an ad that is ready to show, with the "loaded" note removed so that a test's expected
  // list starts at the show. This relies on fill being on and no failure being armed: a failed
  // load would have its note cleared as well and come to light only at the show.
  std::unique_ptr<engine::InterstitialAd> loadedInterstitial() {
    auto ad = ads.bannerNetwork().createInterstitial("unit-i");
    listener.listen(*ad);
    ad->loadAd({});
    seconds(1.1);
    listener.heard.clear();
    return ad;
  }
  // The video network, initialised and with its placements loaded.
  void readyVideo() {
    // No load call follows, because initialising starts the placements loading by itself; the wait
    // then outlasts that load.
    ads.videoNetwork().initialize("game-1");
    seconds(1.2);
  }

  engine::SimulatedAdNetworks& ads;
  Listener& listener;
};

TEST_F(SimulatedAdsTest, LoadsArriveAfterTheirDelayAtTheInputStepNeverInsideTheCall) {
  auto ad = ads.bannerNetwork().createInterstitial("unit-i");
  listener.listen(*ad);
  ad->loadAd({});
  EXPECT_FALSE(ad->isLoaded());
  // The two waits bracket the delay: nothing has come at 0.9 seconds, and the load is in by 1.1.
  // The test therefore does not hang on the exact frame of arrival.
  seconds(0.9);
  EXPECT_TRUE(listener.heard.empty());
  seconds(0.2);
  ASSERT_EQ(listener.heard, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(listener.beforeUpdate) << "delivered at the input step, before the frame's updates";
  EXPECT_TRUE(ad->isLoaded());

  // The size stays at one here because the show only queues its opening; a handler is not run from
  // inside the caller's own call.
  ad->show();
  EXPECT_EQ(listener.heard.size(), 1u) << "opening waits for the next frame";
  frames(1);
  EXPECT_EQ(listener.heard.back(), "opening");
}

TEST_F(SimulatedAdsTest, ALoadFailsForNoFillAnArmedFailureOrNoNetwork) {
  struct Case {
    const char* name;
    bool fill;
    std::optional<std::string> armed;
    bool online;
    const char* heard;
  };
  const Case cases[] = {
      {"fills", true, std::nullopt, true, "loaded"},
      {"no fill", false, std::nullopt, true, "failed: No fill"},
      {"armed failure", true, "Timeout 3", true, "failed: Timeout 3"},
      {"offline", true, std::nullopt, false, "failed: Network error"},
  };
  for (const auto& c : cases) {
    // Fill and reachability are set on every pass, so one case's setting does not reach the next.
    // An armed failure is not taken back, since it applies to a single load: the offline case
    // after it hears its own message and not "Timeout 3".
    ads.setFill(AdNetworkId::Banner, "interstitial", c.fill);
    if (c.armed) ads.failNextLoad(AdNetworkId::Banner, "interstitial", *c.armed);
    engine::Device::setInternetReachability(c.online ? engine::NetworkReachability::ViaLocalArea
                                                     : engine::NetworkReachability::NotReachable);
    listener.heard.clear();
    auto ad = ads.bannerNetwork().createInterstitial("unit-i");
    listener.listen(*ad);
    ad->loadAd({});
    seconds(1.1);
    EXPECT_EQ(listener.heard, std::vector<std::string>{c.heard}) << c.name;
  }
}

// Runs three ways of showing an ad through one table. Event names and video results are noted as
// strings in the same list, so one comparison serves both networks.
TEST_F(SimulatedAdsTest, WhatEachViewerDoesWithEachKindOfFullScreenAd) {
  struct Case {
    const char* kind;
    AdViewer viewer;
    std::vector<std::string> heard;  // events, or the video network's result
    double upFor;                    // seconds on screen, roughly
  };
  // An interstitial cannot be closed for its first two seconds, so watching and closing both keep
  // it up for 2. A rewarded ad runs for 5 when watched, and leaving it at once gives no reward, or
  // "skipped" from the video network.
  const Case cases[] = {
      {"interstitial", AdViewer::Watch, {"opening", "closed"}, 2},
      {"interstitial", AdViewer::Close, {"opening", "closed"}, 2},
      {"rewardedVideo", AdViewer::Watch, {"opening", "reward Reward", "closed"}, 5},
      {"rewardedVideo", AdViewer::Close, {"opening", "closed"}, 0},
      {"Rewarded_Android", AdViewer::Watch, {"finished"}, 5},
      {"Rewarded_Android", AdViewer::Skip, {"skipped"}, 0},
      {"Interstitial_Android", AdViewer::Watch, {"finished"}, 5},
      {"Interstitial_Android", AdViewer::Close, {"skipped"}, 2},
  };
  // Done once before the loop, as initialising loads both video placements; later cases just wait
  // for a reload.
  readyVideo();
  for (const auto& c : cases) {
    ads.setViewer(c.viewer);
    listener.heard.clear();
    std::string kind = c.kind;
    std::unique_ptr<engine::InterstitialAd> interstitial;
    std::unique_ptr<engine::RewardBasedVideoAd> rewarded;
    if (kind == "interstitial") {
      interstitial = loadedInterstitial();
      interstitial->show();
    } else if (kind == "rewardedVideo") {
      rewarded = ads.bannerNetwork().createRewardBasedVideo("unit-r");
      listener.listen(*rewarded);
      rewarded->loadAd({});
      // Waits out the load, then clears its note, leaving only what the show itself causes.
      seconds(1.1);
      listener.heard.clear();
      rewarded->show();
    } else {
      seconds(1.2);  // the placement reloads after the previous case
      ASSERT_TRUE(ads.videoNetwork().isReady(kind)) << kind;
      ads.videoNetwork().show(kind, {[this](ShowResult r) {
                                listener.note(r == ShowResult::Finished  ? "finished"
                                              : r == ShowResult::Skipped ? "skipped"
                                                                         : "failed");
                              }});
    }
    // The slot is taken within the show call, although the opening event is not delivered until a
    // frame later.
    ASSERT_EQ(ads.showing(), kind);
    double up = 0;
    // The ten second bound ends the loop if an ad never closes, so the test fails on the time
    // instead of hanging.
    while (ads.showing() && up < 10) {
      frames(1);
      // Counts time in frames of 1/60 second: 120 frames make 2 seconds, and the tolerance of 0.05
      // allows three frames either way.
      up += 1.0 / 60;
    }
    // One more frame, so that a closing event or result still waiting when the slot empties is
    // heard.
    frames(1);
    EXPECT_EQ(listener.heard, c.heard) << kind << " / " << engine::adViewerName(c.viewer);
    EXPECT_NEAR(up, c.upFor, 0.05) << kind << " / " << engine::adViewerName(c.viewer);
  }
}

TEST_F(SimulatedAdsTest, ThePlayerClosesTheOverlayWithItsCloseButtonOnceItIsThere) {
  // With this viewer nothing closes the ad by itself; it stays until a tap does.
  ads.setViewer(AdViewer::Player);
  auto ad = loadedInterstitial();
  ad->show();
  frames(1);
  // The reference stays valid for the whole test, and the checks below read the overlay's changing
  // state through it.
  const SdkOverlay& overlay = SdkOverlay::current();
  ASSERT_TRUE(overlay.fullScreen);
  EXPECT_TRUE(overlay.takesInput());
  EXPECT_EQ(overlay.fullScreen->label, "Ad");
  EXPECT_FALSE(overlay.fullScreen->advertiser.empty());
  EXPECT_EQ(overlay.fullScreen->status, "Close in 2");
  EXPECT_FALSE(overlay.fullScreen->closeAvailable);
  // Copied while the ad is up, because fullScreen is empty after closing and the button's place
  // could no longer be read from it.
  engine::Vec2 close = overlay.fullScreen->closeButton.center();

  // The result says whether the overlay took the tap, not whether the tap closed anything: during
  // the countdown it is true and the ad stays.
  EXPECT_TRUE(overlay.tap(close)) << "taps belong to the ad while it is up";
  EXPECT_TRUE(overlay.tap({10, 10}));
  // Just past the two second countdown, after which the button works.
  seconds(2.1);
  ASSERT_TRUE(overlay.fullScreen) << "a player who does nothing keeps the ad up";
  EXPECT_TRUE(overlay.fullScreen->closeAvailable);
  EXPECT_TRUE(overlay.tap({10, 10}));
  EXPECT_TRUE(overlay.fullScreen) << "only the close button closes it";
  EXPECT_TRUE(overlay.tap(close));
  EXPECT_FALSE(overlay.fullScreen);
  EXPECT_FALSE(overlay.tap(close)) << "with nothing up, taps go to the game";
  // The tap empties the overlay at once, but the listener is checked after a frame, when the
  // closed event has been delivered.
  frames(1);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(SimulatedAdsTest, TheOrangeCloseOrSkipLineClosesTheAdLikeItsCloseButton) {
  // What a reward button shows when no rewarded video is in: the rewarded interstitial.
  ads.setViewer(AdViewer::Player);
  auto ad = loadedInterstitial();
  ad->show();
  frames(1);
  const SdkOverlay& overlay = SdkOverlay::current();
  ASSERT_TRUE(overlay.fullScreen);
  // Taken once, so the same point is tapped during the countdown and after it; only the state of
  // the ad differs between the two taps.
  const engine::Vec2 line = overlay.fullScreen->statusLine.center();
  overlay.tap(line);
  // Gives an early tap a frame in which to take effect before the ad is checked to be still up.
  frames(1);
  ASSERT_TRUE(overlay.fullScreen) << "while it counts down, the line is only a countdown";
  seconds(2.1);
  ASSERT_TRUE(overlay.fullScreen->statusCloses) << overlay.fullScreen->status;
  overlay.tap(line);
  EXPECT_FALSE(overlay.fullScreen);
  frames(1);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(SimulatedAdsTest, BannersAppearOnceLoadedAtTheirPositionsUntilHiddenOrDestroyed) {
  auto small = ads.bannerNetwork().createBannerView("unit-s", engine::AdSize::Banner, engine::AdPosition::Top);
  auto large = ads.bannerNetwork().createBannerView("unit-l", engine::AdSize::MediumRectangle,
                                                    engine::AdPosition::BottomLeft);
  small->loadAd({});
  large->loadAd({});
  EXPECT_EQ(ads.bannerState(small.get()), "hidden") << "not loaded yet";
  seconds(1.1);
  // A reference to the live list: the sizes and positions checked further down change through it
  // without being fetched again.
  const auto& banners = SdkOverlay::current().banners;
  ASSERT_EQ(banners.size(), 2u);
  engine::Rect canvas = engine::Canvas::screenRect();
  // The canvas has y running upwards from the bottom edge, so flush with the top means y plus
  // height equals the canvas height, and y 0 is the bottom.
  EXPECT_EQ(banners[0].rect.y + banners[0].rect.height, canvas.height) << "Top: flush with the top edge";
  EXPECT_FLOAT_EQ(banners[0].rect.center().x, canvas.width / 2);
  EXPECT_EQ(banners[1].rect.x, 0);
  EXPECT_EQ(banners[1].rect.y, 0);
  EXPECT_GT(banners[1].rect.height, banners[0].rect.height) << "the medium rectangle is the large one";

  // Moving, hiding, showing and destroying take effect within the call, so no frame is run between
  // these steps and their checks.
  large->setPosition(engine::AdPosition::TopRight);
  EXPECT_EQ(banners[1].rect.x + banners[1].rect.width, canvas.width);
  small->hide();
  EXPECT_EQ(ads.bannerState(small.get()), "hidden");
  ASSERT_EQ(banners.size(), 1u);
  // A hidden banner keeps its loaded ad and comes back without another load. A destroyed one is no
  // longer known, hence "none" instead of "hidden".
  small->show();
  EXPECT_EQ(ads.bannerState(small.get()), "shown");
  large->destroy();
  EXPECT_EQ(ads.bannerState(large.get()), "none");
  EXPECT_EQ(banners.size(), 1u);
}

TEST_F(SimulatedAdsTest, AnAdShownThenDestroyedStaysUpAndStillReportsOpeningAndClosing) {
  auto ad = loadedInterstitial();
  ad->show();
  // Destroyed before any frame has run, so even the opening is still to be delivered. The handle
  // can no longer be used for a load, yet the ad on screen finishes its two seconds and reports
  // both events.
  ad->destroy();
  EXPECT_FALSE(ad->isLoaded());
  seconds(2.2);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(SimulatedAdsTest, VideoResultsComeExactlyOnceAndFailWhenNothingCanBeShown) {
  std::vector<ShowResult> results;
  // Writes into the local list by reference, so the list has to outlive any show whose result is
  // still to come.
  auto record = [&](ShowResult r) { results.push_back(r); };
  ads.videoNetwork().show("Rewarded_Android", {record});
  EXPECT_TRUE(results.empty()) << "never from inside the call";
  frames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed}) << "not initialised";

  readyVideo();
  EXPECT_TRUE(ads.videoNetwork().isReady());
  EXPECT_FALSE(ads.videoNetwork().isReady("rewardedVideo")) << "no such placement";
  // The armed show fails without taking the full-screen slot, which leaves the second show free to
  // run its five seconds. Both results are in by six seconds, the failure first.
  ads.failNextShow(AdNetworkId::Video, "Rewarded_Android");
  results.clear();
  ads.videoNetwork().show("Rewarded_Android", {record});
  ads.videoNetwork().show("Interstitial_Android", {record});
  seconds(6);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished}));
  // The ad ended at about five seconds and a reload takes about one more, so at six it is still
  // loading; the next wait covers the rest.
  EXPECT_FALSE(ads.videoNetwork().isReady("Interstitial_Android")) << "reloading after its show";
  seconds(1.1);
  EXPECT_TRUE(ads.videoNetwork().isReady("Interstitial_Android"));
}

TEST_F(SimulatedAdsTest, OnlyOneFullScreenAdIsUpAtATime) {
  readyVideo();
  auto ad = loadedInterstitial();
  ad->show();
  // Empty until the callback runs, so a result that never came is told apart from a failed one.
  std::optional<ShowResult> result;
  ads.videoNetwork().show("Rewarded_Android", {[&](ShowResult r) { result = r; }});
  frames(1);
  EXPECT_EQ(ads.showing(), "interstitial");
  EXPECT_EQ(result, ShowResult::Failed);
  // A show refused because the slot is taken does not use up the loaded placement.
  EXPECT_TRUE(ads.videoNetwork().isReady("Rewarded_Android")) << "still there for later";
}

TEST_F(SimulatedAdsTest, SdkCallsRaiseFailuresWhereTheyAreSetTo) {
  auto ad = ads.bannerNetwork().createInterstitial("unit-i");
  // Names one operation, so asking the same ad whether it is loaded still works. The form without
  // a name, used further down, covers the video network's calls as a whole.
  ads.setThrowing(AdNetworkId::Banner, "load", true);
  EXPECT_THROW(ad->loadAd({}), engine::SdkFailure);
  EXPECT_NO_THROW(ad->isLoaded());
  ads.setThrowing(AdNetworkId::Banner, "load", false);
  EXPECT_NO_THROW(ad->loadAd({}));

  ads.setThrowing(AdNetworkId::Video, true);
  EXPECT_THROW(ads.videoNetwork().isReady(), engine::SdkFailure);
  EXPECT_THROW(ads.videoNetwork().initialize("g"), engine::SdkFailure);
  // Asked of the simulation and not through the SDK call, so it answers while the network is
  // throwing, and shows that the failed initialise left nothing behind.
  EXPECT_FALSE(ads.initialised(AdNetworkId::Video));
  ads.setThrowing(AdNetworkId::Video, false);
  EXPECT_NO_THROW(ads.videoNetwork().isReady());

  // Names are checked against the network they are given for: the video network has no "destroy"
  // operation, and a video placement is not a kind of banner-network ad.
  EXPECT_THROW(ads.setThrowing(AdNetworkId::Video, "destroy", true), std::invalid_argument);
  EXPECT_THROW(ads.setFill(AdNetworkId::Banner, "Rewarded_Android", true), std::invalid_argument);
}

TEST_F(SimulatedAdsTest, AHandlerThatThrowsIsLoggedAndTheOthersStillHearTheirEvents) {
  auto ad = ads.bannerNetwork().createInterstitial("unit-i");
  // Subscribed ahead of the listener on purpose: handlers run in order, so this one's exception
  // stops the loaded event before the listener gets it.
  ad->events().onAdLoaded.subscribe(listener, [](auto&, auto&) { throw std::runtime_error("handler broke"); });
  listener.listen(*ad);
  ad->loadAd({});
  seconds(1.1);
  EXPECT_EQ(listener.heard, std::vector<std::string>{}) << "the failure ends that event's delivery";
  ASSERT_EQ(engine().log().errors().size(), 1u);
  EXPECT_NE(engine().log().errors()[0].find("interstitial 'unit-i' loaded handler: handler broke"), std::string::npos)
      << engine().log().errors()[0];
  // The ad counts as loaded despite the broken handler, and its later events reach the listener as
  // usual.
  ad->show();
  frames(1);
  EXPECT_EQ(listener.heard, std::vector<std::string>{"opening"});
}

TEST_F(SimulatedAdsTest, TheOverlayOutlivesTheSceneThatAskedForTheAd) {
  engine().registerScene("Other", [](engine::Engine&) {});
  // The ad is held by the test and the overlay by no scene, so loading another scene takes neither
  // away.
  auto ad = loadedInterstitial();
  ad->show();
  engine().loadScene("Other");
  frames(2);
  EXPECT_EQ(ads.showing(), "interstitial");
  EXPECT_TRUE(SdkOverlay::current().fullScreen);
}

}  // namespace
