/*
 * Gathers reset callbacks in a function-local list, ready even for statics built before main, and
 * runs them in registration order.
 */
#include "platform/core/Statics.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void registerStaticReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetAllStatics() {
  for (auto& reset : resets()) reset();
}

}  // namespace engine
