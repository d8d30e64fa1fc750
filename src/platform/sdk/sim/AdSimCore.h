#pragma once
// Inside the simulated ad networks: the shared clock, the behaviour settings, the
// event queue and the one full-screen ad that can be up at a time. Only the
// simulation's own files include this.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/SdkOverlay.h"
#include "platform/sdk/SimulatedAds.h"

namespace engine {
class Engine;
}

namespace engine::adsim {

class BannerNetwork;
class VideoNetwork;

struct KindBehaviour {
  bool fill = false;
  std::optional<std::string> failNextLoad;
  bool failNextShow = false;
};

struct NetworkBehaviour {
  std::string name;  // "BannerAdSdk", "VideoAdSdk"
  bool initialised = false;
  std::map<std::string, KindBehaviour> kinds;
  bool throwAll = false;
  std::set<std::string> throwing;

  // Every SDK call starts here: raises SdkFailure when the call is set to fail.
  void call(const char* operation) const;
  KindBehaviour& kind(const std::string& name);
};

// The full-screen ad on screen.
struct Session {
  std::string network, kind, unitId;
  bool rewarded = false;
  double startedAt = 0;
  double duration = 0;       // the countdown
  double closableAfter = 0;  // when the close button appears
  std::string advertiser, headline;
  std::function<void()> onCountdownDone;        // the reward, for rewarded ads
  std::function<void(bool toTheEnd)> onClosed;  // toTheEnd: the countdown had run out
  bool countdownDone = false;
};

class Core : public std::enable_shared_from_this<Core> {
 public:
  static constexpr double kSlack = 1e-6;

  Core(Engine& engine, const SimulatedAdsConfig& config);
  ~Core();

  double now() const;
  bool reachable() const;
  Engine& engine() { return engine_; }

  NetworkBehaviour banner, video;
  double loadDelay;
  AdViewer viewer;
  static constexpr std::size_t kKeptHistory = 1000;
  std::deque<ShownAd> history;
  std::unique_ptr<BannerNetwork> bannerNetwork;
  std::unique_ptr<VideoNetwork> videoNetwork;

  // An event for the next delivery step; `what` names it if its handler fails.
  void post(std::string what, std::function<void()> deliver);
  // One frame's step: loads, the ad on screen, then delivery, then the overlay.
  void step();

  // Empty when a load whose delay has run out fills; otherwise why it failed.
  std::optional<std::string> resolveLoad(NetworkBehaviour& network, const std::string& kind);
  bool takeShowFailure(NetworkBehaviour& network, const std::string& kind);

  // False when another full-screen ad is already up.
  bool open(Session session);
  bool sessionUp() const { return session_.has_value(); }
  const std::optional<Session>& session() const { return session_; }
  bool closeNow();

  void refreshOverlay();
  std::pair<std::string, std::string> nextCreative();

 private:
  void advanceSession();
  void closeSession();

  Engine& engine_;
  std::vector<std::pair<std::string, std::function<void()>>> queue_;
  std::optional<Session> session_;
  int creative_ = 0;
};

}  // namespace engine::adsim
