#pragma once
// The two ad networks, simulated inside the game: real implementations of
// BannerAdSdk and VideoAdSdk that never touch the network. Ads load after a
// delay of real time, can fail, are shown through the SdkOverlay model, and raise
// the SDKs' events.
//
// When things happen: every event and result callback is delivered in this
// system's dispatchInput(), that is at the input step of the frame (step 3 of
// the frame order in docs/ARCHITECTURE.md), after the controls' input and before
// any `update`. An event is never delivered from inside the SDK call that caused
// it: whatever a call raises waits for the next frame's input step. Loads, countdowns and the
// viewer's actions advance at the same step, on unscaled time, so pausing the
// game does not freeze an ad.
//
// Behaviour is settable per network and per kind: fill, load delay, a failing
// next load or show, SDK calls that raise SdkFailure, and what the viewer does.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/sdk/BannerAdSdk.h"
#include "platform/sdk/VideoAdSdk.h"

namespace engine {

class Engine;

namespace adsim {
class Core;
}

enum class AdNetworkId { Banner, Video };

// What the (simulated) person in front of the screen does with a full-screen ad.
enum class AdViewer {
  Player,  // nothing by itself: the player taps the close button (windowed runs)
  Watch,   // watches to the end of the countdown, then closes
  Close,   // closes at the first moment the close button is there
  Skip,    // the same as Close; the video network reports it as skipped
};

struct SimulatedAdsConfig {
  bool fill = false;
  AdViewer viewer = AdViewer::Watch;
  double loadDelay = 1.0;  // seconds of real time
};

// One full-screen ad that went up, for tests and tools.
struct ShownAd {
  std::string network;
  std::string kind;
  std::string unitId;
};

class SimulatedAdNetworks : public EngineSystem {
 public:
  static constexpr double kInterstitialCloseAfter = 2.0;
  static constexpr double kRewardedLength = 5.0;
  static constexpr double kVideoLength = 5.0;
  static constexpr double kVideoSkipAfter = 2.0;

  // The kinds that fill, fail and so on are set for.
  static const std::vector<std::string>& bannerKinds();  // smallBanner largeBanner interstitial rewardedVideo
  static const std::vector<std::string>& placements();   // Rewarded_Android Interstitial_Android default
  static const std::vector<std::string>& operations(AdNetworkId network);

  SimulatedAdNetworks(Engine& engine, SimulatedAdsConfig config);
  ~SimulatedAdNetworks() override;

  BannerAdSdk& bannerNetwork();
  VideoAdSdk& videoNetwork();

  // --- behaviour. Unknown kinds and operations raise std::invalid_argument.
  void setFill(AdNetworkId network, bool on);
  void setFill(AdNetworkId network, const std::string& kind, bool on);
  void setLoadDelay(double seconds);
  // The next load of that kind fails with the message (decided when its delay runs out).
  void failNextLoad(AdNetworkId network, const std::string& kind, std::string message);
  // The next show of that kind puts nothing on screen (the video network reports failed).
  void failNextShow(AdNetworkId network, const std::string& kind);
  void setThrowing(AdNetworkId network, bool on);  // every call of the network
  void setThrowing(AdNetworkId network, const std::string& operation, bool on);
  void setViewer(AdViewer viewer);
  AdViewer viewer() const;
  // The viewer presses close now; false when no ad is up or it cannot be closed yet.
  bool closeNow();

  // --- what is going on; these never raise
  bool initialised(AdNetworkId network) const;
  std::string gameId() const;
  std::optional<std::string> showing() const;
  std::string bannerState(const BannerView* banner) const;  // "shown", "hidden" or "none"
  int bannerClicks(const BannerView* banner) const;         // taps the banner took
  bool loadedNow(const InterstitialAd* ad) const;
  bool loadedNow(const RewardBasedVideoAd* ad) const;
  bool placementReady(const std::string& placementId) const;
  // The newest full-screen ads put up, oldest first (a long run keeps only the last ones).
  const std::deque<ShownAd>& shown() const;

  void dispatchInput() override;

 private:
  std::shared_ptr<adsim::Core> core_;
};

const char* adViewerName(AdViewer viewer);

}  // namespace engine
