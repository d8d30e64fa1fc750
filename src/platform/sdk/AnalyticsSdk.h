#pragma once
// The analytics service's SDK: custom events by name and the standard level
// events by level name. Sending is fire-and-forget; the result says only whether
// the SDK took the event.
#include <string>

namespace engine {

enum class AnalyticsResult { Ok, NotInitialized, InvalidData, Disabled };

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;

  // The installed service, or null when there is none.
  static AnalyticsSdk* current();

  virtual AnalyticsResult customEvent(const std::string& name) = 0;
  virtual AnalyticsResult levelStart(const std::string& levelName) = 0;
  virtual AnalyticsResult levelComplete(const std::string& levelName) = 0;
  virtual AnalyticsResult levelFail(const std::string& levelName) = 0;
};

}  // namespace engine
