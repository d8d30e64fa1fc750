/*
 * Implements the banner network as records shared between two sides: the handle the game holds and
 * the lists BannerNetwork walks. A handle's calls change its record, advance() later settles loads
 * that are due, and onScreen() turns loaded, visible banners into overlay entries. Full-screen ads
 * go through Core::open() instead, with callbacks that post the SDK's events. Dropping or
 * destroying a handle only marks the record, and the next advance() removes it from its list.
 */
#include "platform/sdk/sim/SimBannerNetwork.h"

#include <algorithm>

#include "platform/sdk/sim/AdSimCore.h"

namespace engine::adsim {

namespace {
std::string bannerKind(AdSize size) { return size == AdSize::Banner ? "smallBanner" : "largeBanner"; }

std::string describe(const AdSender& s, const char* event) {
  return s.network + " " + s.kind + " '" + s.unitId + "' " + event + " handler";
}

// Clears loaded at once, so an ad being reloaded cannot be shown until the new load fills. Loading
// again while one is pending moves the due time, and the two calls get a single result.
template <class Record>
void startLoad(Core& core, Record& record) {
  record.loaded = false;
  record.loadDue = core.now() + core.loadDelay;
}

// What a handle holds: the network, weakly (a handle that outlives the
// simulation does nothing), and its ad's record.
template <class Record>
class Link {
 public:
  Link(std::weak_ptr<Core> core, std::shared_ptr<Record> record) : core_(std::move(core)), record_(std::move(record)) {}
  // Letting go of the handle counts as destroying the ad. The record itself may live on in a list,
  // a session or a queued event.
  ~Link() { record_->destroyed = true; }

 protected:
  // Every call: the network may refuse it; a destroyed ad does nothing more.
  std::shared_ptr<Core> use(const char* operation) {
    auto core = core_.lock();
    // Tested before destroyed, so a call set to throw does so on a destroyed ad as well. The
    // returned shared_ptr keeps Core alive for the rest of the call; null means the caller should
    // do nothing.
    if (core) core->banner.call(operation);
    if (record_->destroyed) return nullptr;
    return core;
  }

  std::weak_ptr<Core> core_;
  std::shared_ptr<Record> record_;
};

// A banner is on screen when it is both loaded and visible, so show() before the load has filled
// takes effect once it does. Changes of visibility or position refresh the overlay at once instead
// of waiting for the next step.
class SimBannerView : public BannerView, Link<BannerRecord> {
 public:
  using Link::Link;

  void loadAd(const AdRequest&) override {
    if (auto core = use("load")) startLoad(*core, *record_);
  }
  void show() override { setVisible("show", true); }
  void hide() override { setVisible("hide", false); }
  void setPosition(AdPosition position) override {
    if (auto core = use("setPosition")) {
      record_->position = position;
      core->refreshOverlay();
    }
  }
  void destroy() override {
    if (auto core = use("destroy")) {
      record_->destroyed = true;
      core->refreshOverlay();
    }
  }

 private:
  void setVisible(const char* operation, bool visible) {
    if (auto core = use(operation)) {
      record_->visible = visible;
      core->refreshOverlay();
    }
  }
};

// A full-screen ad of the banner network: loads like the others, and shows as a
// session that reports opening and closed even after its handle is destroyed.
template <class Interface, class Record>
class SimFullScreen : public Interface, protected Link<Record> {
 public:
  SimFullScreen(std::weak_ptr<Core> core, std::shared_ptr<Record> record)
      : Link<Record>(std::move(core), std::move(record)) {
    // Handle and record share one events object, so handlers the game adds through the handle are
    // the ones the record's callbacks invoke.
    this->events_ = this->record_->events;
  }

  void loadAd(const AdRequest&) override {
    if (auto core = this->use("load")) startLoad(*core, *this->record_);
  }
  bool isLoaded() override {
    auto core = this->use("isLoaded");
    return core && this->record_->loaded;
  }

 protected:
  // The network and a session of `kind` when the ad can show now; else null.
  std::shared_ptr<Core> startShow(const char* kind, Session& s) {
    auto core = this->use("show");
    // Checked before the armed failure is taken, so a show without a loaded ad does not use it up.
    // A show that fails on purpose leaves the ad loaded, and a later one can succeed.
    if (!core || !this->record_->loaded) return nullptr;
    if (core->takeShowFailure(core->banner, kind)) return nullptr;
    s.network = "BannerAdSdk";
    s.kind = kind;
    s.unitId = this->record_->sender.unitId;
    // The ad on screen keeps its events even if the handle is destroyed meanwhile.
    auto record = this->record_;
    // A plain pointer is enough because Core owns the session that holds this callback. A shared
    // one would make Core keep itself alive while the ad is up.
    Core* c = core.get();
    s.onClosed = [c, record](bool) {
      c->post(describe(record->sender, "closed"),
              [record] { record->events->onAdClosed.invoke(record->sender, AdEventArgs{}); });
    };
    return core;
  }
  void finishShow(Core& core, Session s) {
    // When another ad holds the screen, nothing is posted and this one stays loaded. Once it is
    // up, the load is spent and another show needs a new loadAd().
    if (!core.open(std::move(s))) return;
    this->record_->loaded = false;
    auto record = this->record_;
    core.post(describe(record->sender, "opening"),
              [record] { record->events->onAdOpening.invoke(record->sender, AdEventArgs{}); });
  }
};

class SimInterstitial : public SimFullScreen<InterstitialAd, InterstitialRecord> {
 public:
  using SimFullScreen::SimFullScreen;

  void show() override {
    Session s;
    auto core = startShow("interstitial", s);
    if (!core) return;
    // With both times at 2 seconds the ad can be closed just as its countdown ends: the status
    // goes from "Close in 2" to "Close" without passing through "Skip".
    s.duration = s.closableAfter = SimulatedAdNetworks::kInterstitialCloseAfter;
    finishShow(*core, std::move(s));
  }
  void destroy() override {
    if (use("destroy")) record_->destroyed = true;
  }
};

class SimRewardedVideo : public SimFullScreen<RewardBasedVideoAd, RewardedRecord> {
 public:
  using SimFullScreen::SimFullScreen;

  void show() override {
    Session s;
    auto core = startShow("rewardedVideo", s);
    if (!core) return;
    s.rewarded = true;
    s.duration = SimulatedAdNetworks::kRewardedLength;
    s.closableAfter = 0;  // it can be closed at once, but then pays nothing
    auto record = record_;
    Core* c = core.get();
    // Core calls this once, when a step finds the 5 seconds over. An ad closed at 3 seconds never
    // gets here, so it raises closed but no reward.
    s.onCountdownDone = [c, record] {
      c->post(describe(record->sender, "user-earned-reward"),
              [record] { record->events->onUserEarnedReward.invoke(record->sender, Reward{"Reward", 1}); });
    };
    finishShow(*core, std::move(s));
  }
};

template <class Record>
void advanceLoads(Core& core, std::vector<std::shared_ptr<Record>>& records, const std::string& kind) {
  for (auto& r : records) {
    if (r->destroyed || !r->loadDue || core.now() + Core::kSlack < *r->loadDue) continue;
    // Cleared so that one load gives one result.
    r->loadDue.reset();
    auto failure = core.resolveLoad(core.banner, kind);
    // The event holds its own reference, so it can still be delivered after the record has left
    // the list.
    auto record = r;
    if (!failure) {
      r->loaded = true;
      core.post(describe(r->sender, "loaded"),
                [record] { record->events->onAdLoaded.invoke(record->sender, AdEventArgs{}); });
    } else {
      core.post(describe(r->sender, "failed-to-load"), [record, message = *failure] {
        record->events->onAdFailedToLoad.invoke(record->sender, AdFailedToLoadEventArgs{message});
      });
    }
  }
  // A destroyed ad still on screen is kept alive by the ad's own callbacks.
  std::erase_if(records, [](const auto& r) { return r->destroyed; });
}
}  // namespace

// A call set to throw does so before initialised changes. An empty callback is accepted, and each
// successful call with a callback posts it, repeated ones included.
void BannerNetwork::initialize(std::function<void()> onComplete) {
  core_.banner.call("initialize");
  core_.banner.initialised = true;
  if (onComplete) core_.post("BannerAdSdk initialisation callback", std::move(onComplete));
}

std::unique_ptr<BannerView> BannerNetwork::createBannerView(const std::string& unitId, AdSize size,
                                                            AdPosition position) {
  core_.banner.call("createBannerView");
  auto record = std::make_shared<BannerRecord>();
  record->sender = {"BannerAdSdk", bannerKind(size), unitId};
  record->size = size;
  record->position = position;
  // Chosen once per banner, so the same advertiser stays through reloads.
  std::tie(record->advertiser, record->headline) = core_.nextCreative();
  // Appending keeps the list in order of creation. onScreen() preserves that order, and the tap
  // handler relies on it when it searches from the back for the newest banner.
  banners.push_back(record);
  auto handle = std::make_unique<SimBannerView>(core_.weak_from_this(), record);
  // Stored as the interface pointer because that is what the game passes to the queries.
  record->handle = static_cast<const BannerView*>(handle.get());
  return handle;
}

std::unique_ptr<InterstitialAd> BannerNetwork::createInterstitial(const std::string& unitId) {
  core_.banner.call("createInterstitial");
  auto record = std::make_shared<InterstitialRecord>();
  record->sender = {"BannerAdSdk", "interstitial", unitId};
  // Has to exist before the handle is made, since the handle's constructor copies it from the
  // record.
  record->events = std::make_shared<InterstitialAd::Events>();
  interstitials.push_back(record);
  auto handle = std::make_unique<SimInterstitial>(core_.weak_from_this(), record);
  record->handle = static_cast<const InterstitialAd*>(handle.get());
  return handle;
}

std::unique_ptr<RewardBasedVideoAd> BannerNetwork::createRewardBasedVideo(const std::string& unitId) {
  core_.banner.call("createRewardBasedVideo");
  auto record = std::make_shared<RewardedRecord>();
  record->sender = {"BannerAdSdk", "rewardedVideo", unitId};
  record->events = std::make_shared<RewardBasedVideoAd::Events>();
  rewarded.push_back(record);
  auto handle = std::make_unique<SimRewardedVideo>(core_.weak_from_this(), record);
  record->handle = static_cast<const RewardBasedVideoAd*>(handle.get());
  return handle;
}

AdRequest BannerNetwork::buildRequest() {
  core_.banner.call("buildRequest");
  return {};
}

void BannerNetwork::advance() {
  for (auto& b : banners) {
    if (b->destroyed || !b->loadDue || core_.now() + Core::kSlack < *b->loadDue) continue;
    b->loadDue.reset();
    // Banners raise no events the game listens to; a failed banner just stays empty.
    b->loaded = !core_.resolveLoad(core_.banner, b->sender.kind);
  }
  advanceLoads(core_, interstitials, "interstitial");
  advanceLoads(core_, rewarded, "rewardedVideo");
  // A destroyed ad is never asked about again; an ad on screen holds its own record.
  auto destroyed = [](const auto& r) { return r->destroyed; };
  std::erase_if(banners, destroyed);
  std::erase_if(interstitials, destroyed);
  std::erase_if(rewarded, destroyed);
}

// The rectangle is left empty here; Core::refreshOverlay() works it out from size, position and
// canvas.
std::vector<SdkOverlay::Banner> BannerNetwork::onScreen() const {
  std::vector<SdkOverlay::Banner> up;
  for (const auto& b : banners) {
    if (b->destroyed || !b->loaded || !b->visible) continue;
    up.push_back({b->sender.network, b->sender.unitId, b->size, b->position, b->advertiser, b->headline, {}});
  }
  return up;
}

// Applies the same conditions as onScreen(), so a banner that is hidden or still loading takes no
// click. The result goes back through the overlay's tap handler.
bool BannerNetwork::recordClick(const std::string& unitId, AdSize size) {
  for (auto& b : banners) {
    if (b->destroyed || !b->loaded || !b->visible || b->sender.unitId != unitId || b->size != size) continue;
    ++b->clicks;
    return true;
  }
  return false;
}

int BannerNetwork::bannerClicks(const BannerView* handle) const {
  for (const auto& b : banners) {
    // The pointer is compared and never followed, so one to a deleted handle simply gives 0.
    // Skipping destroyed records matters because a new handle may get the address of an old one
    // before the next advance() clears the list.
    if (b->handle == handle && !b->destroyed) return b->clicks;
  }
  return 0;
}

std::string BannerNetwork::bannerState(const BannerView* handle) const {
  for (const auto& b : banners) {
    // "hidden" also covers a banner that is still loading or whose load failed.
    if (b->handle == handle && !b->destroyed) return b->loaded && b->visible ? "shown" : "hidden";
  }
  return "none";
}

// Takes an untyped pointer so that one lookup serves both kinds of full-screen ad. An ad that is
// on screen gives false, because showing it spent the load.
bool BannerNetwork::loadedNow(const void* handle) const {
  for (const auto& r : interstitials) {
    if (r->handle == handle && !r->destroyed) return r->loaded;
  }
  for (const auto& r : rewarded) {
    if (r->handle == handle && !r->destroyed) return r->loaded;
  }
  return false;
}

}  // namespace engine::adsim
