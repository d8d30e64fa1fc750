/*
 * Puts the two simulated ad networks in place and steers them. The constructor builds the
 * adsim::Core they share, installs its networks as the current SDKs and points the overlay's tap
 * and back handlers at it; the destructor takes these out again. The setters write into Core's
 * behaviour records, which are consulted later, when a load falls due or a show is attempted. The
 * queries read the state of that same Core. Loads, countdowns and event delivery advance when
 * dispatchInput() runs Core::step().
 */
#include "platform/sdk/SimulatedAds.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/sdk/sim/AdSimCore.h"
#include "platform/sdk/sim/SimBannerNetwork.h"
#include "platform/sdk/sim/SimVideoNetwork.h"

namespace engine {

namespace {
const char* networkName(AdNetworkId network) { return network == AdNetworkId::Banner ? "banner" : "video"; }

const std::vector<std::string>& kindsOf(AdNetworkId network) {
  return network == AdNetworkId::Banner ? SimulatedAdNetworks::bannerKinds() : SimulatedAdNetworks::placements();
}

// Guards the setters that take a kind. NetworkBehaviour::kind() creates an entry for a name it
// does not know, so without this check a misspelt kind would be stored and silently change
// nothing. The error lists the valid names, joined as "smallBanner, largeBanner, ...".
void checkKind(AdNetworkId network, const std::string& kind) {
  const auto& kinds = kindsOf(network);
  if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return;
  std::string list;
  for (const auto& k : kinds) list += (list.empty() ? "" : ", ") + k;
  throw std::invalid_argument("the " + std::string(networkName(network)) + " network has no kind '" + kind +
                              "' (kinds: " + list + ")");
}
}  // namespace

const std::vector<std::string>& SimulatedAdNetworks::bannerKinds() {
  static const std::vector<std::string> kinds{"smallBanner", "largeBanner", "interstitial", "rewardedVideo"};
  return kinds;
}

const std::vector<std::string>& SimulatedAdNetworks::placements() {
  static const std::vector<std::string> kinds{"Rewarded_Android", "Interstitial_Android",
                                              adsim::VideoNetwork::kDefaultPlacement};
  return kinds;
}

// The banner names have to match the strings the banner network's code passes to
// NetworkBehaviour::call(), such as "load" for every loadAd(). setThrowing() accepts only names
// from these lists, so an SDK call under another name could not be made to fail on its own.
const std::vector<std::string>& SimulatedAdNetworks::operations(AdNetworkId network) {
  static const std::vector<std::string> banner{"initialize", "createBannerView", "createInterstitial",
                                               "createRewardBasedVideo", "buildRequest", "load", "isLoaded",
                                               "show", "hide", "setPosition", "destroy"};
  static const std::vector<std::string> video{"initialize", "isReady", "show"};
  return network == AdNetworkId::Banner ? banner : video;
}

SimulatedAdNetworks::SimulatedAdNetworks(Engine& engine, SimulatedAdsConfig config)
    : core_(std::make_shared<adsim::Core>(engine, config)) {
  installBannerAdSdk(core_->bannerNetwork.get());
  installVideoAdSdk(core_->videoNetwork.get());
  SdkOverlay& overlay = SdkOverlay::current();
  // The handlers hold a plain pointer to Core, so they must not outlive it; the destructor clears
  // them before core_ is released.
  overlay.tapHandler = [core = core_.get()](Vec2 at) {
    const auto& up = SdkOverlay::current().fullScreen;
    if (!up) return false;
    // A tap that comes too early is harmless here: closeNow() checks the time itself and refuses.
    // The status line counts as a button only while it reads "Close" or "Skip".
    if (up->closeButton.contains(at) || (up->statusCloses && up->statusLine.contains(at))) core->closeNow();
    return true;  // the ad takes every tap while it is up
  };
  overlay.bannerTapHandler = [core = core_.get()](Vec2 at) {
    const auto& up = SdkOverlay::current().banners;
    // The newest banner is drawn on top.
    for (auto b = up.rbegin(); b != up.rend(); ++b) {
      if (b->rect.contains(at)) return core->bannerNetwork->recordClick(b->unitId, b->size);
    }
    return false;
  };
  // Reports true for as long as an ad is up, even when closeNow() refuses because it is too early.
  overlay.backHandler = [core = core_.get()] {
    if (!core->sessionUp()) return false;
    core->closeNow();
    return true;
  };
}

SimulatedAdNetworks::~SimulatedAdNetworks() {
  uninstallSdk(core_->bannerNetwork.get());
  uninstallSdk(core_->videoNetwork.get());
  // The overlay is reached through SdkOverlay::current() and not owned here, so ads still drawn on
  // it have to be removed by hand.
  SdkOverlay& overlay = SdkOverlay::current();
  overlay.tapHandler = nullptr;
  overlay.backHandler = nullptr;
  overlay.bannerTapHandler = nullptr;
  overlay.banners.clear();
  overlay.fullScreen.reset();
}

BannerAdSdk& SimulatedAdNetworks::bannerNetwork() { return *core_->bannerNetwork; }
VideoAdSdk& SimulatedAdNetworks::videoNetwork() { return *core_->videoNetwork; }

void SimulatedAdNetworks::setFill(AdNetworkId network, bool on) {
  for (const auto& k : kindsOf(network)) setFill(network, k, on);
}

void SimulatedAdNetworks::setFill(AdNetworkId network, const std::string& kind, bool on) {
  checkKind(network, kind);
  (network == AdNetworkId::Banner ? core_->banner : core_->video).kind(kind).fill = on;
}

void SimulatedAdNetworks::setLoadDelay(double seconds) {
  // Written as a negated comparison so that NaN is rejected too; seconds < 0 would let it through.
  // Banner network loads already waiting keep the due time they were given.
  if (!(seconds >= 0)) throw std::invalid_argument("the load delay must be 0 or more seconds");
  core_->loadDelay = seconds;
}

// The message stays armed until a load of this kind is resolved, and a second call before then
// replaces it. An empty message still makes the load fail, because the optional holds a value.
void SimulatedAdNetworks::failNextLoad(AdNetworkId network, const std::string& kind, std::string message) {
  checkKind(network, kind);
  (network == AdNetworkId::Banner ? core_->banner : core_->video).kind(kind).failNextLoad = std::move(message);
}

// On the banner network only a show of a loaded ad uses this up; showing an ad that is not loaded
// leaves it armed.
void SimulatedAdNetworks::failNextShow(AdNetworkId network, const std::string& kind) {
  checkKind(network, kind);
  (network == AdNetworkId::Banner ? core_->banner : core_->video).kind(kind).failNextShow = true;
}

// Clears the single operations in both directions, so switching off here also drops failures set
// one by one earlier.
void SimulatedAdNetworks::setThrowing(AdNetworkId network, bool on) {
  auto& n = network == AdNetworkId::Banner ? core_->banner : core_->video;
  n.throwAll = on;
  n.throwing.clear();
}

// While the whole network is set to throw, switching one operation off does not let it through,
// since call() tests throwAll first.
void SimulatedAdNetworks::setThrowing(AdNetworkId network, const std::string& operation, bool on) {
  const auto& ops = operations(network);
  if (std::find(ops.begin(), ops.end(), operation) == ops.end()) {
    std::string list;
    for (const auto& o : ops) list += (list.empty() ? "" : ", ") + o;
    throw std::invalid_argument("the " + std::string(networkName(network)) + " network has no operation '" +
                                operation + "' (operations: " + list + ")");
  }
  auto& n = network == AdNetworkId::Banner ? core_->banner : core_->video;
  if (on) {
    n.throwing.insert(operation);
  } else {
    n.throwing.erase(operation);
  }
}

void SimulatedAdNetworks::setViewer(AdViewer viewer) { core_->viewer = viewer; }
AdViewer SimulatedAdNetworks::viewer() const { return core_->viewer; }
bool SimulatedAdNetworks::closeNow() { return core_->closeNow(); }

bool SimulatedAdNetworks::initialised(AdNetworkId network) const {
  return (network == AdNetworkId::Banner ? core_->banner : core_->video).initialised;
}

std::string SimulatedAdNetworks::gameId() const { return core_->videoNetwork->gameId(); }

std::optional<std::string> SimulatedAdNetworks::showing() const {
  if (!core_->session()) return std::nullopt;
  return core_->session()->kind;
}

int SimulatedAdNetworks::bannerClicks(const BannerView* banner) const {
  return banner ? core_->bannerNetwork->bannerClicks(banner) : 0;
}

std::string SimulatedAdNetworks::bannerState(const BannerView* banner) const {
  return banner ? core_->bannerNetwork->bannerState(banner) : "none";
}

bool SimulatedAdNetworks::loadedNow(const InterstitialAd* ad) const { return ad && core_->bannerNetwork->loadedNow(static_cast<const void*>(ad)); }
bool SimulatedAdNetworks::loadedNow(const RewardBasedVideoAd* ad) const {
  return ad && core_->bannerNetwork->loadedNow(static_cast<const void*>(ad));
}

// Constness does not pass through the unique_ptr, so std::as_const is what makes this a const call
// of find(). A null result, or a network not yet initialised, counts as not ready.
bool SimulatedAdNetworks::placementReady(const std::string& placementId) const {
  const adsim::Placement* p = std::as_const(*core_->videoNetwork).find(placementId);
  return core_->video.initialised && p && p->state == adsim::Placement::State::Ready;
}

const std::deque<ShownAd>& SimulatedAdNetworks::shown() const { return core_->history; }

void SimulatedAdNetworks::dispatchInput() { core_->step(); }

// The switch has no default, so a compiler can warn about a new enumerator left out. The last
// return covers a value outside the enum.
const char* adViewerName(AdViewer viewer) {
  switch (viewer) {
    case AdViewer::Player: return "player";
    case AdViewer::Watch: return "watch";
    case AdViewer::Close: return "close";
    case AdViewer::Skip: return "skip";
  }
  return "watch";
}

}  // namespace engine
