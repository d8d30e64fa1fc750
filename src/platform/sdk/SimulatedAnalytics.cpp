/*
 * Records each analytics call twice: as a JSON line given to the event file and as an entry in a
 * bounded queue in memory. The four SDK methods all go through record(), which also counts the
 * entries takeNew() has not handed out. endOfFrame() passes the lines on and logs a write failure.
 */
#include "platform/sdk/SimulatedAnalytics.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/sdk/SdkRegistry.h"

namespace engine {

namespace {
std::string utcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // Milliseconds within the second: 1700000000123 gives 123.
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}
}  // namespace

SimulatedAnalytics::SimulatedAnalytics(Engine& engine, const std::filesystem::path& dataFolder,
                                       std::uintmax_t rotateAt)
    : engine_(engine), file_(dataFolder / kFileName, rotateAt) {
  installAnalyticsSdk(this);
}

// uninstallSdk() compares untyped addresses. With two base classes the AnalyticsSdk part can lie
// at another address than the object, so the cast is needed to match what was installed.
SimulatedAnalytics::~SimulatedAnalytics() { uninstallSdk(static_cast<AnalyticsSdk*>(this)); }

AnalyticsResult SimulatedAnalytics::customEvent(const std::string& name) { return record("custom", name); }
AnalyticsResult SimulatedAnalytics::levelStart(const std::string& levelName) { return record("levelStart", levelName); }
AnalyticsResult SimulatedAnalytics::levelComplete(const std::string& levelName) {
  return record("levelComplete", levelName);
}
AnalyticsResult SimulatedAnalytics::levelFail(const std::string& levelName) { return record("levelFail", levelName); }

AnalyticsResult SimulatedAnalytics::record(const char* kind, const std::string& name) {
  AnalyticsEvent event{kind, name, engine_.clock().realtimeSinceStartup};
  Json line;
  line["time"] = utcNow();
  line["runTime"] = static_cast<float>(event.time);
  line["kind"] = event.kind;
  line["name"] = event.name;
  // A name that is not UTF-8 is still recorded, with the bad bytes replaced.
  file_.append(line.dump(-1, ' ', false, Json::error_handler_t::replace));
  events_.push_back(std::move(event));
  ++unread_;
  if (events_.size() > kKeptEvents) events_.pop_front();
  // Dropping the oldest entry may drop an unread one. With 10000 unread, one more makes 10001, cut
  // back to 10000, so takeNew() never reaches before the start.
  unread_ = std::min(unread_, events_.size());
  return AnalyticsResult::Ok;
}

std::vector<AnalyticsEvent> SimulatedAnalytics::takeNew() {
  std::vector<AnalyticsEvent> fresh(events_.end() - static_cast<std::ptrdiff_t>(unread_), events_.end());
  unread_ = 0;
  return fresh;
}

void SimulatedAnalytics::endOfFrame() {
  file_.handOver();
  if (auto why = file_.takeFailure()) {
    Debug::log("analytics: " + *why + "; events are dropped until writing works again");
  }
}

void SimulatedAnalytics::shutdown() {
  // Failures of the last writes are known only once the writer is idle, hence the wait before the
  // final report.
  file_.waitIdle();
  endOfFrame();
}

}  // namespace engine
