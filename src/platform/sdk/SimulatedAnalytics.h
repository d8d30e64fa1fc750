#pragma once
// The analytics service, simulated: the newest events are kept in memory (tests
// and the script driver's `events` read them) and every event is appended as one
// JSON object a line to events.jsonl in the data folder, by a background writer,
// so no frame waits on the disk. A write that fails drops that event and says so
// once in the log, at the end of the frame; the game goes on. Nothing leaves the
// machine.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/EventFile.h"

namespace engine {

class Engine;

struct AnalyticsEvent {
  std::string kind;  // "custom", "levelStart", "levelComplete", "levelFail"
  std::string name;
  double time = 0;  // realtimeSinceStartup when it was sent
};

class SimulatedAnalytics : public EngineSystem, public AnalyticsSdk {
 public:
  static constexpr std::uintmax_t kRotateAt = 5 * 1024 * 1024;
  static constexpr const char* kFileName = "events.jsonl";
  // Events kept for queries; older ones live on only in the file.
  static constexpr std::size_t kKeptEvents = 10000;

  // dataFolder: the folder of the preference file.
  SimulatedAnalytics(Engine& engine, const std::filesystem::path& dataFolder, std::uintmax_t rotateAt = kRotateAt);
  ~SimulatedAnalytics() override;

  AnalyticsResult customEvent(const std::string& name) override;
  AnalyticsResult levelStart(const std::string& levelName) override;
  AnalyticsResult levelComplete(const std::string& levelName) override;
  AnalyticsResult levelFail(const std::string& levelName) override;

  // The newest kKeptEvents, oldest first.
  const std::deque<AnalyticsEvent>& events() const { return events_; }
  // Events since the last call (of those still kept).
  std::vector<AnalyticsEvent> takeNew();
  const std::filesystem::path& file() const { return file_.path(); }
  // Until every event so far is on disk or dropped.
  void waitUntilWritten() { file_.waitIdle(); }

  void endOfFrame() override;
  void shutdown() override;

 private:
  AnalyticsResult record(const char* kind, const std::string& name);

  Engine& engine_;
  std::deque<AnalyticsEvent> events_;
  size_t unread_ = 0;
  EventFile file_;
};

}  // namespace engine
