/*
 * Runs the simulation both networks share: the clock, load results, the single full-screen session
 * and the queue of events. The networks call open() and post(), and step() then moves loads and
 * the session on, delivers what was queued and redraws the overlay model. closeNow() can end a
 * session between steps, and the events this posts wait in the queue for the next one.
 */
#include "platform/sdk/sim/AdSimCore.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/sdk/sim/SimBannerNetwork.h"
#include "platform/sdk/sim/SimVideoNetwork.h"
#include "platform/ui/Canvas.h"

namespace engine::adsim {

namespace {
// Fictional advertisers for the ad cards; they take turns.
constexpr std::pair<const char*, const char*> kCreatives[] = {
    {"Pebblebrook Lemonade", "Fizz that tastes like summer"},
    {"Quasar Quilts", "Sleep under the stars, indoors"},
    {"Maple Lantern Tours", "Night walks through the old town"},
    {"Tin Kettle Coffee", "Roasted slowly, poured quickly"},
    {"Fernway Bikes", "Pedal further with less effort"},
    {"Lumen Socks", "Bright feet, bright days"},
};

// For a countdown of 5 that can be closed after 2: at 0.5 it reads "Close in 2" (or "Skip in 2"
// for the video network), at 2 "Skip" because 3 seconds are left, and at 5 "Close". A rewarded ad
// shows its reward state instead, though it may already be closable.
std::string countdownStatus(const Session& s, double t, int left) {
  if (s.rewarded) return left > 0 ? "Reward in " + std::to_string(left) : "Reward earned";
  if (t + Core::kSlack < s.closableAfter) {
    int untilClose = static_cast<int>(std::ceil(s.closableAfter - t - Core::kSlack));
    return (s.network == "VideoAdSdk" ? "Skip in " : "Close in ") + std::to_string(untilClose);
  }
  return left > 0 ? "Skip" : "Close";
}
}  // namespace

void NetworkBehaviour::call(const char* operation) const {
  if (throwAll || throwing.count(operation)) throw SdkFailure(name + "." + operation + ": simulated SDK failure");
}

KindBehaviour& NetworkBehaviour::kind(const std::string& k) { return kinds[k]; }

Core::Core(Engine& engine, const SimulatedAdsConfig& config)
    : loadDelay(config.loadDelay), viewer(config.viewer), engine_(engine) {
  banner.name = "BannerAdSdk";
  video.name = "VideoAdSdk";
  for (const auto& k : SimulatedAdNetworks::bannerKinds()) banner.kind(k).fill = config.fill;
  for (const auto& k : SimulatedAdNetworks::placements()) video.kind(k).fill = config.fill;
  // The networks get a reference to a Core still under construction; weak_from_this() is empty
  // until make_shared has finished, so it must not be used from here.
  bannerNetwork = std::make_unique<BannerNetwork>(*this);
  videoNetwork = std::make_unique<VideoNetwork>(*this);
}

// Defined here because destroying the unique_ptr members needs the complete network types, which
// the header only declares.
Core::~Core() = default;

double Core::now() const { return engine_.clock().realtimeSinceStartup; }

bool Core::reachable() const { return Device::internetReachability() != NetworkReachability::NotReachable; }

void Core::post(std::string what, std::function<void()> deliver) { queue_.emplace_back(std::move(what), std::move(deliver)); }

void Core::step() {
  bannerNetwork->advance();
  videoNetwork->advance();
  advanceSession();
  // Handlers may call the SDKs again; what those calls raise waits for the next frame.
  auto batch = std::exchange(queue_, {});
  for (auto& [what, deliver] : batch) {
    // Caught one by one, so a handler that throws is logged under its name and the rest of the
    // batch still runs.
    try {
      deliver();
    } catch (const std::exception& e) {
      engine_.log().error(what + ": " + e.what());
    } catch (...) {
      engine_.log().error(what + ": unknown exception");
    }
  }
  refreshOverlay();
}

// The order decides the reason. With fill off and a failure armed, the first load returns the
// armed message and clears it, and the next returns "No fill".
std::optional<std::string> Core::resolveLoad(NetworkBehaviour& network, const std::string& kind) {
  KindBehaviour& k = network.kind(kind);
  if (k.failNextLoad) return std::exchange(k.failNextLoad, std::nullopt);
  if (!reachable()) return "Network error";
  if (!k.fill) return "No fill";
  return std::nullopt;
}

bool Core::takeShowFailure(NetworkBehaviour& network, const std::string& kind) {
  return std::exchange(network.kind(kind).failNextShow, false);
}

bool Core::open(Session session) {
  if (session_) return false;
  session.startedAt = now();
  std::tie(session.advertiser, session.headline) = nextCreative();
  // The history entry copies its strings before the session is moved from below.
  history.push_back({session.network, session.kind, session.unitId});
  if (history.size() > kKeptHistory) history.pop_front();
  session_ = std::move(session);
  refreshOverlay();
  return true;
}

void Core::advanceSession() {
  if (!session_) return;
  double t = now() - session_->startedAt;
  // Done before the viewer acts, so when both fall in one step the reward is queued ahead of the
  // closed event. kSlack lets a time that rounding left just short still count as reached.
  if (!session_->countdownDone && t + kSlack >= session_->duration) {
    session_->countdownDone = true;
    if (session_->onCountdownDone) session_->onCountdownDone();
  }
  switch (viewer) {
    case AdViewer::Watch:
      if (session_->countdownDone) closeSession();
      break;
    case AdViewer::Close:
    case AdViewer::Skip:
      if (t + kSlack >= session_->closableAfter) closeSession();
      break;
    case AdViewer::Player: break;
  }
}

bool Core::closeNow() {
  if (!session_ || now() - session_->startedAt + kSlack < session_->closableAfter) return false;
  closeSession();
  refreshOverlay();
  return true;
}

void Core::closeSession() {
  // Needs an open session. It is moved out and cleared first, so onClosed already finds the screen
  // free.
  Session ended = std::move(*session_);
  session_.reset();
  // closeNow() may come after the countdown ran out but before a step has marked it, so the clock
  // is asked as well.
  bool toTheEnd = ended.countdownDone || now() - ended.startedAt + kSlack >= ended.duration;
  if (ended.onClosed) ended.onClosed(toTheEnd);
}

void Core::refreshOverlay() {
  SdkOverlay& overlay = SdkOverlay::current();
  const Rect canvas = Canvas::screenRect();
  overlay.banners = bannerNetwork->onScreen();
  for (auto& b : overlay.banners) b.rect = bannerRect(b.size, b.position, canvas);
  if (!session_) {
    overlay.fullScreen.reset();
    return;
  }
  const Session& s = *session_;
  SdkOverlay::FullScreen f;
  f.network = s.network;
  f.kind = s.kind;
  f.rewarded = s.rewarded;
  f.advertiser = s.advertiser;
  f.headline = s.headline;
  f.elapsed = std::max(0.0, now() - s.startedAt);
  f.duration = s.duration;
  // Rounded up: 5 seconds with 1.2 elapsed shows 4. Without the slack, a remainder of 3.0000000001
  // would show 4 instead of 3.
  f.secondsLeft = std::max(0, static_cast<int>(std::ceil(s.duration - f.elapsed - kSlack)));
  f.closeAvailable = f.elapsed + kSlack >= s.closableAfter;
  f.status = countdownStatus(s, f.elapsed, f.secondsLeft);
  f.screen = canvas;
  f.card = {canvas.x + canvas.width * 0.15f, canvas.y + canvas.height * 0.12f, canvas.width * 0.7f,
            canvas.height * 0.76f};
  constexpr float kClose = 64, kMargin = 16;
  // On a 1920 by 1080 canvas at the origin this is x 1840, y 1000; the status line below comes to
  // x 800, centred on the card.
  f.closeButton = {canvas.x + canvas.width - kClose - kMargin, canvas.y + canvas.height - kClose - kMargin, kClose,
                   kClose};
  constexpr float kStatusWidth = 320, kStatusHeight = 48;
  f.statusLine = {f.card.x + (f.card.width - kStatusWidth) / 2, f.card.y + f.card.height * 0.3f - kStatusHeight,
                  kStatusWidth, kStatusHeight};
  // A reward text never closes the ad, so a rewarded ad is closed by its button only.
  f.statusCloses = f.closeAvailable && (f.status == "Close" || f.status == "Skip");
  overlay.fullScreen = std::move(f);
}

std::pair<std::string, std::string> Core::nextCreative() {
  // Banners and full-screen ads draw from the same counter; the seventh call wraps round to the
  // first entry.
  const auto& c = kCreatives[static_cast<size_t>(creative_++) % std::size(kCreatives)];
  return {c.first, c.second};
}

}  // namespace engine::adsim
