#include "ads/Analyticsmanager.h"

#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace game {

void Analyticsmanager::awake() {
  if (!instance.present()) {
    instance = this;
    gameObject().engine().dontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    // Absent at once and none of its other hooks run. (Freeing the object here,
    // inside the engine's own wake-up pass over it, is not safe: the engine frees
    // it at the end of the frame.)
    gameObject().engine().destroy(gameObject());
  }
}

namespace {
template <class Send>
void send(Send&& sendTo) {
  if (auto* sdk = engine::AnalyticsSdk::current()) (void)sendTo(*sdk);
}
}  // namespace

void Analyticsmanager::LevelStartEvent(const std::string& _levelNumber) {
  send([&](engine::AnalyticsSdk& sdk) { return sdk.levelStart(_levelNumber); });
}

void Analyticsmanager::LevelCompleteEvent(const std::string& _levelNumber) {
  send([&](engine::AnalyticsSdk& sdk) { return sdk.levelComplete(_levelNumber); });
}

void Analyticsmanager::LevelFailedEvent(const std::string& _levelNumber) {
  send([&](engine::AnalyticsSdk& sdk) { return sdk.levelFail(_levelNumber); });
}

void Analyticsmanager::CustomEvent(const std::string& combination) {
  send([&](engine::AnalyticsSdk& sdk) { return sdk.customEvent(combination); });
}

}  // namespace game
