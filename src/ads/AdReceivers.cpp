/*
 * Tests both static instances afresh at each call, so a receiver that comes or goes with its scene
 * needs no registration here.
 */
#include "ads/AdReceivers.h"

#include "ads/AdCallBack.h"
#include "ads/Analyticsmanager.h"

namespace game::adReceivers {

engine::Handle<AdCallBack> sceneFacade() {
  if (AdCallBack::instance.present()) return engine::Handle<AdCallBack>(AdCallBack::instance.get());
  return {};
}

void customEvent(const std::string& name) {
  if (Analyticsmanager::instance.present()) Analyticsmanager::instance->CustomEvent(name);
}

}  // namespace game::adReceivers
