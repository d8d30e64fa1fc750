#pragma once
// The game's front to the analytics service: level starts, completions and
// failures as the service's standard level events, anything else as a custom
// event identified by its name alone. One manager lives for the whole run; a
// second copy removes itself when it wakes. Senders test it for presence.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

class Analyticsmanager : public engine::Component {
 public:
  static inline engine::StaticHandle<Analyticsmanager> instance;

  bool ShowDebugs = false;  // set in the scene; nothing reads it

  void awake() override;

  // Fire-and-forget: the service's answer is ignored, nothing is retried.
  void LevelStartEvent(const std::string& _levelNumber);
  void LevelCompleteEvent(const std::string& _levelNumber);
  void LevelFailedEvent(const std::string& _levelNumber);
  void CustomEvent(const std::string& combination);
};

}  // namespace game
