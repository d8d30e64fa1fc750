#include "menu/StripTick.h"

#include <algorithm>
#include <cmath>

#include "menu/MenuButtonsManager.h"

namespace game {

int StripTick::entryUnderMiddle() const {
  if (!strip.present() || entries < 2) return 0;
  float position = std::clamp(strip->horizontalNormalizedPosition(), 0.0f, 1.0f);
  return static_cast<int>(std::lround(position * static_cast<float>(entries - 1)));
}

// Opening the strip where it was left is not a move.
void StripTick::onEnable() { last_ = entryUnderMiddle(); }

void StripTick::lateUpdate() {
  int now = entryUnderMiddle();
  if (now == last_) return;
  last_ = now;
  if (MenuButtonsManager::instance.present()) MenuButtonsManager::instance->levelSelectionSliderSound();
}

}  // namespace game
