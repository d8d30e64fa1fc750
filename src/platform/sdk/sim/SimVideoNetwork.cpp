/*
 * Cycles a fixed set of ad placements through Waiting, Loading, Ready and Showing. advance() does
 * the loading by comparing the core's clock with each placement's due time, and does nothing until
 * initialize() has set the flag it checks. present() takes a ready placement to Showing, and the
 * session's close callback sends it back to Waiting. Results reach the game through core_.post,
 * not by a direct call from here.
 */
#include "platform/sdk/sim/SimVideoNetwork.h"

#include "platform/sdk/sim/AdSimCore.h"

namespace engine::adsim {

VideoNetwork::VideoNetwork(Core& core) : core_(core) {
  placements_ = {
      {"Rewarded_Android", true, 0, Placement::State::Waiting, 0},
      {"Interstitial_Android", false, SimulatedAdNetworks::kVideoSkipAfter, Placement::State::Waiting, 0},
      {kDefaultPlacement, false, SimulatedAdNetworks::kVideoSkipAfter, Placement::State::Waiting, 0},
  };
}

void VideoNetwork::initialize(const std::string& gameId) {
  core_.video.call("initialize");
  core_.video.initialised = true;
  gameId_ = gameId;
}

// Leaves the call count to the overload, so one query is recorded once.
bool VideoNetwork::isReady() { return isReady(kDefaultPlacement); }

bool VideoNetwork::isReady(const std::string& placementId) {
  core_.video.call("isReady");
  const Placement* p = find(placementId);
  return p && p->state == Placement::State::Ready;
}

void VideoNetwork::show(const std::string& placementId) {
  core_.video.call("show");
  present(placementId, nullptr);
}

void VideoNetwork::show(const std::string& placementId, ShowOptions options) {
  core_.video.call("show");
  present(placementId, std::move(options.resultCallback));
}

void VideoNetwork::present(const std::string& placementId, std::function<void(ShowResult)> result) {
  auto report = [this, placementId](std::function<void(ShowResult)> callback, ShowResult r) {
    // The show overload without options passes no callback, and then nothing is posted.
    if (!callback) return;
    core_.post("VideoAdSdk placement '" + placementId + "' result callback",
               [callback = std::move(callback), r] { callback(r); });
  };
  Placement* p = find(placementId);
  // The order matters: takeShowFailure is asked only for a placement that exists and is ready.
  if (!p || p->state != Placement::State::Ready || core_.takeShowFailure(core_.video, placementId)) {
    report(std::move(result), ShowResult::Failed);
    return;
  }
  Session s;
  s.network = "VideoAdSdk";
  s.kind = placementId;
  s.unitId = placementId;
  s.rewarded = p->rewarded;
  s.duration = p->rewarded ? SimulatedAdNetworks::kRewardedLength : SimulatedAdNetworks::kVideoLength;
  s.closableAfter = p->skipAfter;
  // Looks the placement up again by id when the ad closes. The result callback is captured by
  // copy, so the failure branch below can still move its own.
  s.onClosed = [this, placementId, report, result](bool toTheEnd) {
    if (Placement* shown = find(placementId)) {
      shown->state = Placement::State::Waiting;
      shown->at = core_.now();
    }
    report(result, toTheEnd ? ShowResult::Finished : ShowResult::Skipped);
  };
  if (!core_.open(std::move(s))) {
    report(std::move(result), ShowResult::Failed);
    return;
  }
  // Set only after open() succeeds; a refused session leaves the placement Ready for another try.
  p->state = Placement::State::Showing;
}

void VideoNetwork::advance() {
  if (!core_.video.initialised) return;
  const double now = core_.now();
  for (Placement& p : placements_) {
    if (p.state == Placement::State::Waiting && now + Core::kSlack >= p.at) {
      p.state = Placement::State::Loading;
      // With a loadDelay of 2, a load started at 10 ends at 12. A placement takes one step per
      // call, so even a zero delay needs a second advance().
      p.at = now + core_.loadDelay;
    } else if (p.state == Placement::State::Loading && now + Core::kSlack >= p.at) {
      // The network keeps trying on its own: a failed load starts again at once.
      p.state = core_.resolveLoad(core_.video, p.id) ? Placement::State::Waiting : Placement::State::Ready;
      // After a failure this makes the next load due at once; in Ready the time is not read.
      p.at = now;
    }
  }
}

Placement* VideoNetwork::find(const std::string& id) {
  for (Placement& p : placements_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const Placement* VideoNetwork::find(const std::string& id) const {
  // The cast is only to share the lookup, which changes nothing; the result goes out as const.
  return const_cast<VideoNetwork*>(this)->find(id);
}

}  // namespace engine::adsim
