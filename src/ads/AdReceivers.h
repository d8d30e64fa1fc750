#pragma once
// The receivers a scene's ad calls go to, each presence-tested: a call to an
// absent receiver is skipped, as every caller in the menu and the level expects.
#include <string>

#include "platform/core/Handle.h"

namespace game {

class AdCallBack;

namespace adReceivers {

// The scene's facade (AdCallBack::instance), or an empty handle.
engine::Handle<AdCallBack> sceneFacade();
// Analyticsmanager::instance -> CustomEvent(name), when present.
void customEvent(const std::string& name);

}  // namespace adReceivers
}  // namespace game
