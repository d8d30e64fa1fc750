/*
 * Registers the script commands "ads" and "events". The first dispatches on its leading word: most
 * words change how the simulated ad networks behave, "close" acts on them at once, and "state"
 * prints a JSON snapshot joining the simulation with the ad service's own fields. The second
 * prints what the simulated analytics service hands over. Malformed commands end as a ScriptError.
 * The simulated systems are looked up in the current engine whenever a command needs them, so no
 * pointer to them is kept between commands.
 */
#include "app/AdCommands.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "ads/AdsController.h"
#include "app/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/sdk/SimulatedAds.h"
#include "platform/sdk/SimulatedAnalytics.h"

namespace game {

using engine::AdNetworkId;
using engine::Json;
using engine::SimulatedAdNetworks;
using Args = std::vector<std::string>;


namespace {
// Returns a reference, so callers need no null test: a run without the simulation stops here with
// a script error.
SimulatedAdNetworks& networks() {
  auto* ads = engine::Engine::current().system<SimulatedAdNetworks>();
  if (!ads) throw ScriptError("this run has no simulated ad networks");
  return *ads;
}

bool onOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  throw ScriptError("expected on or off, got '" + word + "'");
}

AdNetworkId network(const std::string& word) {
  if (word == "banner") return AdNetworkId::Banner;
  if (word == "video") return AdNetworkId::Video;
  throw ScriptError("NETWORK must be banner or video, got '" + word + "'");
}

// Script words arrive already split, so free text has to be glued together again: from 3, {"fail",
// "banner", "x", "no", "stock"} gives "no stock". A start at or past the end gives empty text.
std::string joined(const Args& a, size_t from) {
  std::string text;
  for (size_t i = from; i < a.size(); ++i) text += (i > from ? " " : "") + a[i];
  return text;
}

// Runs a setting; the networks' own complaints (an unknown kind) become the line's error.
template <class F>
void setting(F&& change) {
  // Only std::invalid_argument is translated; other exceptions pass through as they are.
  try {
    change();
  } catch (const std::invalid_argument& e) {
    throw ScriptError(e.what());
  }
}

// a[0] is the word "fill" itself, so the sizes count it: "fill off" has size 2 and "fill video
// off" has size 3. The "all" form must be tested before the general three-word form, where
// network() would refuse it as a name. A kind needs a named network, so "all" with a kind is an
// error.
void fill(const Args& a) {
  if (a.size() == 2 || (a.size() == 3 && a[1] == "all")) {
    // Parsed before either network is touched, so a misspelt on or off changes neither.
    bool on = onOff(a.back());
    networks().setFill(AdNetworkId::Banner, on);
    networks().setFill(AdNetworkId::Video, on);
  } else if (a.size() == 3) {
    networks().setFill(network(a[1]), onOff(a[2]));
  } else if (a.size() == 4 && a[1] != "all") {
    setting([&] { networks().setFill(network(a[1]), a[2], onOff(a[3])); });
  } else {
    throw ScriptError("expected: ads fill [NETWORK|all] [KIND] on|off");
  }
}

void delay(const Args& a) {
  if (a.size() != 2) throw ScriptError("expected: ads delay SECONDS");
  double seconds = 0;
  // from_chars stops at the first character it can't use: "1.5s" yields 1.5 with end on the "s",
  // so end must be compared with the end of the word. It also accepts "inf" and "nan", which is
  // why isfinite is tested.
  auto [end, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), seconds);
  if (ec != std::errc() || end != a[1].data() + a[1].size() || !std::isfinite(seconds) || seconds < 0) {
    throw ScriptError("SECONDS must be a number of 0 or more, got '" + a[1] + "'");
  }
  networks().setLoadDelay(seconds);
}

// Three words switch a whole network, four a single operation. The operation name is passed on
// unchecked, so that call runs inside setting(), which turns a complaint about it into a script
// error.
void throwing(const Args& a) {
  if (a.size() == 3) {
    networks().setThrowing(network(a[1]), onOff(a[2]));
  } else if (a.size() == 4) {
    setting([&] { networks().setThrowing(network(a[1]), a[2], onOff(a[3])); });
  } else {
    throw ScriptError("expected: ads throw NETWORK [OPERATION] on|off");
  }
}

void viewer(const Args& a) {
  if (a.size() != 2) throw ScriptError("expected: ads viewer watch|close|skip|player");
  for (auto v : {engine::AdViewer::Watch, engine::AdViewer::Close, engine::AdViewer::Skip, engine::AdViewer::Player}) {
    // Matching against adViewerName keeps the accepted words the same as those state() prints for
    // the viewer.
    if (a[1] == engine::adViewerName(v)) return networks().setViewer(v);
  }
  throw ScriptError("the viewer can watch, close, skip or be the player, got '" + a[1] + "'");
}

Json state() {
  SimulatedAdNetworks& sim = networks();
  // The service may be absent, for instance before its scene is loaded, so every use of this
  // pointer below is guarded.
  auto* service = engine::Engine::current().findObjectOfType<AdsController>();
  Json ads;
  auto showing = sim.showing();
  ads["showing"] = showing ? Json(*showing) : Json(nullptr);
  ads["viewer"] = engine::adViewerName(sim.viewer());
  Json banners, flags, loaded;
  banners["small"] = sim.bannerState(service ? service->_bannerView.get() : nullptr);
  banners["large"] = sim.bannerState(service ? service->_largebannerView.get() : nullptr);
  banners["smallClicks"] = sim.bannerClicks(service ? service->_bannerView.get() : nullptr);
  banners["largeClicks"] = sim.bannerClicks(service ? service->_largebannerView.get() : nullptr);
  ads["banners"] = banners;
  if (service) {
    flags["_isAdmobBannerAdAvailable"] = service->_isAdmobBannerAdAvailable;
    flags["_isInterstialMainAdAvailable"] = service->_isInterstialMainAdAvailable;
    flags["_isInterstialGameAdAvailable"] = service->_isInterstialGameAdAvailable;
    flags["_isInterstialRewardedAdAvailable"] = service->_isInterstialRewardedAdAvailable;
    flags["_isAdmobRewardedAdAvailable"] = service->_isAdmobRewardedAdAvailable;
    flags["_isUnityAds"] = service->_isUnityAds;
    ads["flags"] = flags;
    ads["_y"] = service->_y;
    ads["_z"] = service->_z;
  } else {
    // Written as null rather than left out, so a script finds the same top-level keys with or
    // without a service.
    ads["flags"] = nullptr;
    ads["_y"] = nullptr;
    ads["_z"] = nullptr;
  }
  ads["initialised"] = {{"BannerAdSdk", sim.initialised(AdNetworkId::Banner)},
                        {"VideoAdSdk", sim.initialised(AdNetworkId::Video)}};
  // Without a service the && stops before the pointer is used, and the entry is false.
  loaded["interstitialMain"] = service && sim.loadedNow(service->_interstitialMain.get());
  loaded["interstitialGame"] = service && sim.loadedNow(service->_interstitialGame.get());
  loaded["interstitialRewarded"] = service && sim.loadedNow(service->_interstitialRewarded.get());
  loaded["rewardedVideo"] = service && sim.loadedNow(service->rewardBasedVideo.get());
  // The placements share one object with the four fixed keys above, so a placement of the same
  // name would overwrite one.
  for (const auto& placement : SimulatedAdNetworks::placements()) loaded[placement] = sim.placementReady(placement);
  ads["loaded"] = loaded;
  return Json{{"ads", ads}};
}
}  // namespace

// Both handlers hold the driver by reference and print through it, so it must outlive them and
// stay at the same address.
void addAdCommands(ScriptDriver& driver) {
  driver.addCommand("ads", [&driver](const Args& a) {
    // A bare "ads" has no a[0] to read; it matches no branch and ends in the usage error below.
    const std::string sub = a.empty() ? "" : a[0];
    if (sub == "fill") {
      fill(a);
    } else if (sub == "delay") {
      delay(a);
    } else if (sub == "fail" && a.size() >= 3) {
      // The words from the fourth on form the failure message, so it may contain spaces. With
      // fewer than three words the condition is false and the line falls through to the usage
      // error.
      setting([&] { networks().failNextLoad(network(a[1]), a[2], a.size() > 3 ? joined(a, 3) : "Simulated failure"); });
    } else if (sub == "fail-show" && a.size() == 3) {
      setting([&] { networks().failNextShow(network(a[1]), a[2]); });
    } else if (sub == "throw") {
      throwing(a);
    } else if (sub == "viewer") {
      viewer(a);
    } else if (sub == "close" && a.size() == 1) {
      networks().closeNow();
    } else if (sub == "state" && a.size() == 1) {
      driver.print(state());
    } else {
      throw ScriptError(
          "expected: ads fill|delay|fail|fail-show|throw|viewer|close|state ... (see --help-script), got 'ads " +
          joined(a, 0) + "'");
    }
  });
  driver.addCommand("events", [&driver](const Args& a) {
    if (!a.empty()) throw ScriptError("expected: events");
    auto* analytics = engine::Engine::current().system<engine::SimulatedAnalytics>();
    if (!analytics) throw ScriptError("this run has no simulated analytics service");
    // Starts as an array, so a call with nothing to report prints an empty list rather than null.
    Json events = Json::array();
    for (const auto& e : analytics->takeNew()) {
      // Narrowing to float keeps about seven significant digits of the time.
      events.push_back({{"kind", e.kind}, {"name", e.name}, {"time", static_cast<float>(e.time)}});
    }
    driver.print(Json{{"events", events}});
  });
}

}  // namespace game
