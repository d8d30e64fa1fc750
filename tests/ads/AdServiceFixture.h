/*
 * The constructor adds the simulated networks to the engine and installs the fake menu's hooks
 * before a test adds a service. A test then sets fills or failures, calls addService, lets settle
 * run past start-up, and reads the outcome from shownKinds, logged and the menu's paid list. The
 * hooks are static and point at the fixture's own menu, so the destructor has to empty them.
 */
#pragma once
// An engine with the simulated ad networks, the ad service in its own object,
// and a stand-in for the menu's pending-reward flags and handlers.
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/SimulatedAds.h"
#include "support/EngineFixture.h"

namespace ads_testing {

// What the menu will plug in: three flags and a handler for each that clears it.
struct FakeMenu {
  bool present = true;
  bool carUpgradeVideo = false;
  bool carUnlockVideo = false;
  bool levelUnlockVideo = false;
  std::vector<std::string> paid;

  // The hooks are filled by position: presence, three flags, then three handlers in the same order
  // as the flags. Swapping two flags would still compile and pay the wrong reward. The lambdas
  // hold this object's address, so it must not move or die while they are installed.
  void install() {
    game::AdsController::menuRewards = game::MenuRewardHooks{
        [this] { return present; },
        [this] { return carUpgradeVideo; },
        [this] { return carUnlockVideo; },
        [this] { return levelUnlockVideo; },
        [this] { pay("onCarUpgraded", carUpgradeVideo); },
        [this] { pay("CarUnlockRewarded", carUnlockVideo); },
        [this] { pay("onLevelUnlockedVideo", levelUnlockVideo); },
    };
  }
  // Clearing the flag is the handler's job; a handler that left it set would be paid again by the
  // next completed ad.
  void pay(const char* handler, bool& flag) {
    paid.push_back(handler);
    flag = false;
  }
};

// The ids all differ, so a test can tell from a recorded ad which field was used.
inline game::Ad_Ids testIds() {
  game::Ad_Ids ids;
  ids.admobAppId = "app-0";
  ids.admobBannerId = "unit-banner";
  ids.admobLargeBannerId = "unit-large";
  ids.interstitialMainId = "unit-main";
  ids.interstitialGameId = "unit-game";
  ids.admobRewardedVideoId = "unit-rewarded";
  ids.bannerPosition = engine::AdPosition::Top;
  ids.largeBannerPosition = engine::AdPosition::BottomLeft;
  ids.unityId = "game-7";
  return ids;
}

class AdServiceTest : public testing_support::EngineTest {
 protected:
  // The base class is built first, so engine() is usable here. A derived fixture can pass false to
  // start with networks that have no ads.
  explicit AdServiceTest(bool fill = true)
      : networks_(&engine().addSystem(std::make_unique<engine::SimulatedAdNetworks>(
            engine(), engine::SimulatedAdsConfig{fill, engine::AdViewer::Watch, 1.0}))) {
    menu.install();
  }
  ~AdServiceTest() override { game::AdsController::menuRewards = game::MenuRewardHooks{}; }

  engine::SimulatedAdNetworks& networks() { return *networks_; }

  game::AdsController& addService(const std::string& name = "AdsController") {
    auto& service = object(name).addComponent<game::AdsController>();
    // These are set after the component is added, which works because the service waits half a
    // second before it starts the networks. Debug output must be on for the tests that look for
    // log lines.
    service.adIds = std::make_shared<game::Ad_Ids>(testIds());
    service.showDebugs = true;
    return service;
  }
  // Past the 0.5 s start-up wait and the first loads.
  void settle() { seconds(2.0); }
  void offline() { engine::Device::setInternetReachability(engine::NetworkReachability::NotReachable); }
  void online() { engine::Device::setInternetReachability(engine::NetworkReachability::ViaLocalArea); }
  void switchAdsOff() { prefs().setInt("DoNotShowAds", 1); }

  // Lists the kinds in the order shown; an ad that failed to show has no entry.
  std::vector<std::string> shownKinds() const {
    std::vector<std::string> kinds;
    for (const auto& s : networks_->shown()) kinds.push_back(s.kind);
    return kinds;
  }
  bool logged(const std::string& line) { return engine().log().contains(line); }

  FakeMenu menu;
  engine::SimulatedAdNetworks* networks_;
};

}  // namespace ads_testing
