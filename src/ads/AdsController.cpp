/*
 * Prepares the game's banner, interstitial and rewarded ads and records in flags what the ad
 * networks report about them. start() schedules one of two setups, depending on whether the
 * doNotShowAds key is stored. Setup creates the ad objects, subscribes the handlers to their
 * events and starts loading; the handlers then set or clear the flags, and the closing ones
 * request the next ad, which keeps the cycle going. The unit ids come from the adIds record, which
 * has to be set before setup runs. One controller is shared across scenes through _instance.
 */
#include "ads/AdsController.h"

#include "progress/StoredKeys.h"
#include <charconv>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

namespace game {

using engine::AdEventArgs;
using engine::AdFailedToLoadEventArgs;
using engine::AdSender;
using engine::BannerAdSdk;
using engine::Debug;

// Every state other than NotReachable counts as reachable, whatever kind of connection it is.
bool networkReachable() {
  return engine::Device::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Only the presence of the key counts: a stored 0 or false turns the ads off just as well.
bool adsAllowed() { return !engine::prefs().hasKey(keys::doNotShowAds.name); }

namespace {
// A double as the log shows it: shortest form with a dot, no decimals when whole.
std::string amountText(double amount) {
  char buffer[32];
  // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
  // the buffer has room to spare. to_chars writes no terminating zero, which is why the string is
  // built up to end. An amount of 10.0 gives "10", and 2.5 gives "2.5".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amount);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(amount);
}
}  // namespace

// Finds a controller in the scene when none is registered yet, so a caller does not depend on
// awake() having run first. The result is null when there is no engine or no controller, and
// callers must test it.
AdsController* AdsController::Instance() {
  if (!_instance.present() && engine::Engine::exists()) {
    if (auto* found = engine::Engine::current().findObjectOfType<AdsController>()) {
      _instance = found;
      found->gameObject().engine().dontDestroyOnLoad(found->gameObject());
    }
  }
  return _instance.get();
}

// The first controller to wake becomes the shared one and outlives scene changes; a later copy
// removes its whole game object. If Instance() has already registered this very object, neither
// branch applies.
void AdsController::awake() {
  if (!_instance.present()) {
    _instance = this;
    gameObject().engine().dontDestroyOnLoad(gameObject());
  } else if (_instance.get() != this) {
    // Deferred, but absent at once: none of this copy's other hooks run.
    gameObject().engine().destroy(gameObject());
  }
}

void AdsController::start() {
  engine::Time::setTimeScale(1);
  if (!networkReachable()) {
    // Nothing is initialised in this run, even if the network comes back later.
    _isAdmobBannerAdAvailable = false;
    _isUnityAds = false;
    _isInterstialMainAdAvailable = false;
    _isInterstialGameAdAvailable = false;
    _isAdmobRewardedAdAvailable = false;
    return;
  }
  // Only the key's state at this moment chooses the setup. With the key stored, just the rewarded
  // formats are prepared; without it, everything is.
  if (engine::prefs().hasKey(keys::doNotShowAds.name)) {
    invoke("AdsIntializeForApi", [this] { AdsIntializeForApi(); }, 0.5);
  } else {
    invoke("Intializating", [this] { Intializating(); }, 0.5);
  }
}

// The keys are string literals that repeat the field names, so renaming a field does not change
// the output by itself.
void AdsController::describe(engine::Json& out) const {
  out["_isAdmobBannerAdAvailable"] = _isAdmobBannerAdAvailable;
  out["_isInterstialMainAdAvailable"] = _isInterstialMainAdAvailable;
  out["_isInterstialGameAdAvailable"] = _isInterstialGameAdAvailable;
  out["_isInterstialRewardedAdAvailable"] = _isInterstialRewardedAdAvailable;
  out["_isAdmobRewardedAdAvailable"] = _isAdmobRewardedAdAvailable;
  out["_isUnityAds"] = _isUnityAds;
  out["_bigBanner"] = _bigBanner;
  out["_Complete"] = _Complete;
  out["_Skip"] = _Skip;
  out["_y"] = _y;
  out["_z"] = _z;
}

// Only lines sent through here obey showDebugs; the rewarded video handlers call Debug::log
// directly and log regardless.
void AdsController::debug(const std::string& line) const {
  if (showDebugs) Debug::log(line);
}

// The logic_error is a std::exception, so the catch in RequestBanner would swallow it unseen.
// Intializating() therefore calls this once before its own try block.
const Ad_Ids& AdsController::ids() const {
  if (!adIds) throw std::logic_error("AdsController has no Ad_Ids record: the scene must set adIds");
  return *adIds;
}

// ---------------------------------------------------------------- initialisation

void AdsController::Intializating() {
  const Ad_Ids& record = ids();  // a scene without the record is a wiring fault, not an SDK failure
  try {
    // Both networks are initialised before any ad is requested. The banner and interstitial
    // requests catch SDK failures themselves, so one failing there does not stop the next, while
    // an exception from initialize or InitializeAdMobRewardedVideo skips all the steps after it.
    engine::VideoAdSdk::current().initialize(record.unityId);
    BannerAdSdk::current().initialize([] {});
    RequestBanner();
    RequestLargeBanner();
    InitializeAdMobRewardedVideo();
    RequestInterstitialMain();
    RequestInterstitialGame();
    RequestInterstitialRewarded();
    debug("<color=green> Ads Initialized </color>");
  } catch (const std::exception&) {
    // A network that refuses to start leaves the rest of this run without its ads.
  }
}

// The setup used when ads are turned off. It can request the rewarded formats because neither of
// their request paths tests adsAllowed(); the video network, the banners and the plain
// interstitials are left out.
void AdsController::AdsIntializeForApi() {
  BannerAdSdk::current().initialize([] {});
  InitializeAdMobRewardedVideo();
  RequestInterstitialRewarded();
}

void AdsController::InitializeAdMobRewardedVideo() {
  rewardBasedVideo = BannerAdSdk::current().createRewardBasedVideo(ids().admobRewardedVideoId);
  // The handlers are subscribed before the first load, so no event of that load can be missed.
  auto& events = rewardBasedVideo->events();
  events.onAdLoaded.subscribe(*this, [this](auto& s, auto& e) { HandleRewardBasedVideoLoaded(s, e); });
  events.onAdFailedToLoad.subscribe(*this, [this](auto& s, auto& e) { HandleRewardBasedVideoFailedToLoad(s, e); });
  events.onAdOpening.subscribe(*this, [this](auto& s, auto& e) { HandleRewardBasedVideoOpened(s, e); });
  events.onUserEarnedReward.subscribe(*this, [this](auto& s, auto& r) { HandleRewardBasedVideoRewarded(s, r); });
  events.onAdClosed.subscribe(*this, [this](auto& s, auto& e) { HandleRewardBasedVideoClosed(s, e); });
  RequestRewardBasedVideo();
}

engine::AdRequest AdsController::CreateAdRequest() { return BannerAdSdk::current().buildRequest(); }

// ---------------------------------------------------------------- requests

void AdsController::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;  // never initialised: there is nothing to load
  // Loads into the same video object each time, so the subscriptions made at initialisation keep
  // working and must not be repeated here.
  rewardBasedVideo->loadAd(BannerAdSdk::current().buildRequest());
}

// Reachability and the doNotShowAds key are tested at each request, not just at start. An earlier
// view is destroyed before the new one takes its place, and the new one is hidden before its load
// begins, so it is already hidden when the load completes.
void AdsController::RequestBanner() {
  if (!networkReachable() || !adsAllowed()) return;
  if (_bannerView) _bannerView->destroy();
  try {
    auto& sdk = BannerAdSdk::current();
    _bannerView = sdk.createBannerView(ids().admobBannerId, engine::AdSize::Banner, ids().bannerPosition);
    // A network banner shows itself once loaded; ours show only where a scene asks for them.
    _bannerView->hide();
    _bannerView->loadAd(sdk.buildRequest());
  } catch (const std::exception&) {
  }
}

// Follows the same steps as RequestBanner() with a view, unit id, size and position of its own, so
// the two banners can exist side by side.
void AdsController::RequestLargeBanner() {
  if (!networkReachable() || !adsAllowed()) return;
  if (_largebannerView) _largebannerView->destroy();
  try {
    auto& sdk = BannerAdSdk::current();
    _largebannerView =
        sdk.createBannerView(ids().admobLargeBannerId, engine::AdSize::MediumRectangle, ids().largeBannerPosition);
    // Hidden like the small one: the overlay panels show it when they open.
    _largebannerView->hide();
    _largebannerView->loadAd(sdk.buildRequest());
  } catch (const std::exception&) {
  }
}

// Shared by the three interstitials. The slot is a reference to the caller's member, so the new ad
// replaces the old one there, and the member function pointers decide which handlers, and so which
// flag, its events reach. The availability flags are not touched here.
void AdsController::requestInterstitial(std::unique_ptr<engine::InterstitialAd>& slot, const std::string& unitId,
                                        InterstitialHandler loaded, InterstitialFailHandler failed,
                                        InterstitialHandler opened, InterstitialHandler closed) {
  try {
    if (slot) slot->destroy();
    auto& sdk = BannerAdSdk::current();
    slot = sdk.createInterstitial(unitId);
    auto& events = slot->events();
    // The handler pointers are captured by value because the events fire after this function's
    // parameters are gone.
    events.onAdLoaded.subscribe(*this, [this, loaded](auto& s, auto& e) { (this->*loaded)(s, e); });
    events.onAdFailedToLoad.subscribe(*this, [this, failed](auto& s, auto& e) { (this->*failed)(s, e); });
    events.onAdOpening.subscribe(*this, [this, opened](auto& s, auto& e) { (this->*opened)(s, e); });
    events.onAdClosed.subscribe(*this, [this, closed](auto& s, auto& e) { (this->*closed)(s, e); });
    // Loading comes last, once all four handlers are listening.
    slot->loadAd(sdk.buildRequest());
  } catch (const std::exception&) {
  }
}

// The key is tested again on every request, so storing it during a run ends the cycle: the next
// close clears the flag and asks for no new ad.
void AdsController::RequestInterstitialMain() {
  if (!adsAllowed()) return;
  requestInterstitial(_interstitialMain, ids().interstitialMainId, &AdsController::HandleInterstitialMainLoaded,
                      &AdsController::HandleInterstitialMainFailedToLoad, &AdsController::HandleInterstitialMainOpened,
                      &AdsController::HandleInterstitialMainClosed);
}

void AdsController::RequestInterstitialGame() {
  if (!adsAllowed()) return;
  requestInterstitial(_interstitialGame, ids().interstitialGameId, &AdsController::HandleInterstitialGameLoaded,
                      &AdsController::HandleInterstitialGameFailedToLoad, &AdsController::HandleInterstitialGameOpened,
                      &AdsController::HandleInterstitialGameClosed);
}

// There is no adsAllowed() test, since a rewarded ad stays on offer when the others are turned
// off. It shares its unit id with the in-game interstitial but has its own slot and flag.
void AdsController::RequestInterstitialRewarded() {
  requestInterstitial(_interstitialRewarded, ids().interstitialGameId,
                      &AdsController::HandleInterstitialRewardedLoaded,
                      &AdsController::HandleInterstitialRewardedFailedToLoad,
                      &AdsController::HandleInterstitialRewardedOpened, &AdsController::HandleInterstitialRewardedClosed);
}

// ---------------------------------------------------------------- the banner network's events

void AdsController::HandleInterstitialMainLoaded(const AdSender&, const AdEventArgs&) {
  _isInterstialMainAdAvailable = true;
}
void AdsController::HandleInterstitialMainFailedToLoad(const AdSender&, const AdFailedToLoadEventArgs&) {
  _isInterstialMainAdAvailable = false;
}
// Does nothing, but requestInterstitial() needs an opening handler for every slot.
void AdsController::HandleInterstitialMainOpened(const AdSender&, const AdEventArgs&) {}
void AdsController::HandleInterstitialMainClosed(const AdSender&, const AdEventArgs&) {
  // Cleared before the new request: if that load reported success during the call, clearing
  // afterwards would wipe out the fresh true.
  _isInterstialMainAdAvailable = false;
  RequestInterstitialMain();
}

void AdsController::HandleInterstitialGameLoaded(const AdSender&, const AdEventArgs&) {
  _isInterstialGameAdAvailable = true;
}
// Clears the flag without asking for another ad; in these handlers a new request follows a close,
// not a failure.
void AdsController::HandleInterstitialGameFailedToLoad(const AdSender&, const AdFailedToLoadEventArgs&) {
  _isInterstialGameAdAvailable = false;
}
void AdsController::HandleInterstitialGameOpened(const AdSender&, const AdEventArgs&) {}
void AdsController::HandleInterstitialGameClosed(const AdSender&, const AdEventArgs&) {
  _isInterstialGameAdAvailable = false;
  RequestInterstitialGame();
}

void AdsController::HandleInterstitialRewardedLoaded(const AdSender&, const AdEventArgs&) {
  _isInterstialRewardedAdAvailable = true;
}
void AdsController::HandleInterstitialRewardedFailedToLoad(const AdSender&, const AdFailedToLoadEventArgs&) {
  _isInterstialRewardedAdAvailable = false;
}
void AdsController::HandleInterstitialRewardedOpened(const AdSender&, const AdEventArgs&) {
  // The rewarded interstitial pays as soon as it opens, on the next update.
  _Complete = true;
}
void AdsController::HandleInterstitialRewardedClosed(const AdSender&, const AdEventArgs&) {
  _isInterstialRewardedAdAvailable = false;
  // Set on every close, even when opening has already set _Complete, so code reading the two flags
  // must expect to find both.
  _Skip = true;
  RequestInterstitialRewarded();
}

void AdsController::HandleRewardBasedVideoLoaded(const AdSender&, const AdEventArgs&) {
  Debug::log("HandleRewardBasedVideoLoaded event received");
}
void AdsController::HandleRewardBasedVideoFailedToLoad(const AdSender&, const AdFailedToLoadEventArgs& args) {
  Debug::log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}
void AdsController::HandleRewardBasedVideoOpened(const AdSender&, const AdEventArgs&) {
  Debug::log("HandleRewardBasedVideoOpened event received");
}
// The reward's amount and type only reach the log; what counts for the game is that _Complete is
// set.
void AdsController::HandleRewardBasedVideoRewarded(const AdSender&, const engine::Reward& reward) {
  _Complete = true;
  Debug::log("HandleRewardBasedVideoRewarded event received for " + amountText(reward.amount) + " " + reward.type);
}
void AdsController::HandleRewardBasedVideoClosed(const AdSender&, const AdEventArgs&) {
  Debug::log("HandleRewardBasedVideoClosed event received");
  // Each close loads the next video into the same object.
  RequestRewardBasedVideo();
}

// The string argument is ignored, so one flag stands for the whole video network: the latest ready
// or error call decides it.
void AdsController::OnUnityAdsReady(const std::string&) { _isUnityAds = true; }
void AdsController::OnUnityAdsDidError(const std::string&) { _isUnityAds = false; }

}  // namespace game
