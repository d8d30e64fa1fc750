#pragma once
// The simulated banner network: banners, interstitials and rewarded videos.
#include <memory>
#include <optional>
#include <vector>

#include "platform/sdk/BannerAdSdk.h"
#include "platform/sdk/SdkOverlay.h"

namespace engine::adsim {

class Core;

struct BannerRecord {
  AdSender sender;
  const void* handle = nullptr;  // the game's handle, for the tools' queries
  AdSize size = AdSize::Banner;
  AdPosition position = AdPosition::Top;
  bool loaded = false;
  bool visible = true;  // a banner shows itself once loaded, until hidden
  bool destroyed = false;
  std::optional<double> loadDue;
  std::string advertiser, headline;
  int clicks = 0;  // taps on it while it was on screen
};

// An interstitial or a rewarded video: loads, then goes full screen once.
template <class Events>
struct FullScreenRecord {
  AdSender sender;
  const void* handle = nullptr;
  std::shared_ptr<Events> events;
  bool loaded = false;
  bool destroyed = false;
  std::optional<double> loadDue;
};
using InterstitialRecord = FullScreenRecord<InterstitialAd::Events>;
using RewardedRecord = FullScreenRecord<RewardBasedVideoAd::Events>;

class BannerNetwork : public BannerAdSdk {
 public:
  explicit BannerNetwork(Core& core) : core_(core) {}

  void initialize(std::function<void()> onComplete) override;
  std::unique_ptr<BannerView> createBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
  std::unique_ptr<RewardBasedVideoAd> createRewardBasedVideo(const std::string& unitId) override;
  AdRequest buildRequest() override;

  // Loads whose delay has run out.
  void advance();
  std::vector<SdkOverlay::Banner> onScreen() const;
  // A tap on the banner of that unit and size on screen: counted as its click; it opens nothing.
  bool recordClick(const std::string& unitId, AdSize size);
  // For tools: never raise, never count as SDK calls.
  std::string bannerState(const BannerView* handle) const;
  int bannerClicks(const BannerView* handle) const;
  bool loadedNow(const void* handle) const;

  std::vector<std::shared_ptr<BannerRecord>> banners;
  std::vector<std::shared_ptr<InterstitialRecord>> interstitials;
  std::vector<std::shared_ptr<RewardedRecord>> rewarded;

 private:
  Core& core_;
};

}  // namespace engine::adsim
