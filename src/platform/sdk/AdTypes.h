#pragma once
// Words shared by the ad networks' SDKs: banner positions and sizes, ad requests,
// what an ad event carries, and the failure an SDK call raises.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

// The banner network's screen positions, stored as these integers.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

inline constexpr const char* kAdPositionNames[] = {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight",
                                                   "Center"};
const char* adPositionName(AdPosition position);
std::optional<AdPosition> adPositionFromName(std::string_view name);

// The standard banner (320 x 50) and the medium rectangle (300 x 250).
enum class AdSize { Banner, MediumRectangle };

// What a load asks for; the game always sends an empty one.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
  bool empty() const { return keywords.empty() && extras.empty(); }
};

// Raised by any SDK call the network refuses. The game decides where it is caught.
class SdkFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which ad raised an event. It stays valid after the ad's handle was destroyed.
struct AdSender {
  std::string network;  // "BannerAdSdk"
  std::string kind;     // "smallBanner", "largeBanner", "interstitial", "rewardedVideo"
  std::string unitId;
};
struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0;
};

// Subscriptions are bound to the subscriber's life (see platform/core/Event.h).
using AdEvent = Event<const AdSender&, const AdEventArgs&>;
using AdFailedToLoadEvent = Event<const AdSender&, const AdFailedToLoadEventArgs&>;
using AdRewardEvent = Event<const AdSender&, const Reward&>;

}  // namespace engine
