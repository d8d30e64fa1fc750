#pragma once
// The banner network's SDK as the game sees it: banners, interstitials and
// rewarded videos. Every call may raise SdkFailure. Events never arrive from
// inside the call that caused them: the network delivers them on the main thread
// at its own point of the frame (see SimulatedAds.h for the simulation's).
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace engine {

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void setPosition(AdPosition position) = 0;
  virtual void destroy() = 0;
};

class InterstitialAd {
 public:
  // Shared with the network, so an ad still on screen after its handle was
  // destroyed can still say that it opened and closed.
  struct Events {
    AdEvent onAdLoaded;
    AdFailedToLoadEvent onAdFailedToLoad;
    AdEvent onAdOpening;
    AdEvent onAdClosed;
  };

  virtual ~InterstitialAd() = default;
  Events& events() { return *events_; }
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;

 protected:
  std::shared_ptr<Events> events_ = std::make_shared<Events>();
};

class RewardBasedVideoAd {
 public:
  struct Events {
    AdEvent onAdLoaded;
    AdFailedToLoadEvent onAdFailedToLoad;
    AdEvent onAdOpening;
    AdRewardEvent onUserEarnedReward;
    AdEvent onAdClosed;
  };

  virtual ~RewardBasedVideoAd() = default;
  Events& events() { return *events_; }
  // Loading again while an ad is on screen prepares the next one.
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() = 0;
  virtual void show() = 0;

 protected:
  std::shared_ptr<Events> events_ = std::make_shared<Events>();
};

class BannerAdSdk {
 public:
  virtual ~BannerAdSdk() = default;

  // The installed network; raises SdkFailure when there is none.
  static BannerAdSdk& current();

  virtual void initialize(std::function<void()> onComplete) = 0;
  virtual std::unique_ptr<BannerView> createBannerView(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
  virtual std::unique_ptr<RewardBasedVideoAd> createRewardBasedVideo(const std::string& unitId) = 0;
  virtual AdRequest buildRequest() = 0;
};

}  // namespace engine
