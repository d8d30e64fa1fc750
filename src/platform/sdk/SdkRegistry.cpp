/*
 * Keeps one slot for each kind of SDK and answers the current() calls from them. The slots are
 * plain pointers that are not owned here, so an SDK must be uninstalled before it is destroyed. An
 * empty ad slot throws, while empty analytics gives null.
 */
#include "platform/sdk/SdkRegistry.h"

#include "platform/core/Statics.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/BannerAdSdk.h"
#include "platform/sdk/VideoAdSdk.h"

namespace engine {

namespace {
struct Installed {
  BannerAdSdk* banner = nullptr;
  VideoAdSdk* video = nullptr;
  AnalyticsSdk* analytics = nullptr;
};

Installed& installed() {
  static Static<Installed> sdks;
  return sdks.get();
}
}  // namespace

void installBannerAdSdk(BannerAdSdk* sdk) { installed().banner = sdk; }
void installVideoAdSdk(VideoAdSdk* sdk) { installed().video = sdk; }
void installAnalyticsSdk(AnalyticsSdk* sdk) { installed().analytics = sdk; }

// Clears by address, so an SDK that was already replaced leaves its successor in place.
void uninstallSdk(const void* sdk) {
  Installed& i = installed();
  if (i.banner == sdk) i.banner = nullptr;
  if (i.video == sdk) i.video = nullptr;
  if (i.analytics == sdk) i.analytics = nullptr;
}

BannerAdSdk& BannerAdSdk::current() {
  if (!installed().banner) throw SdkFailure("BannerAdSdk: no ad network is installed");
  return *installed().banner;
}

VideoAdSdk& VideoAdSdk::current() {
  if (!installed().video) throw SdkFailure("VideoAdSdk: no ad network is installed");
  return *installed().video;
}

AnalyticsSdk* AnalyticsSdk::current() { return installed().analytics; }

const char* adPositionName(AdPosition position) {
  // The unsigned cast turns a negative value into a huge index, so one bounds check covers both
  // ends: 6 gives "Center", 7 gives "Unknown".
  auto i = static_cast<size_t>(position);
  return i < std::size(kAdPositionNames) ? kAdPositionNames[i] : "Unknown";
}

// Matches exactly, case included; the index found is the enum value, so "TopLeft" at index 2 gives
// TopLeft.
std::optional<AdPosition> adPositionFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kAdPositionNames); ++i) {
    if (name == kAdPositionNames[i]) return static_cast<AdPosition>(i);
  }
  return std::nullopt;
}

}  // namespace engine
