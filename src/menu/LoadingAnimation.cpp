#include "menu/LoadingAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace game {

void LoadingAnimation::update() {
  elapsed_ += engine::Time::unscaledDeltaTime();
  const float span = bandSpacing * static_cast<float>(bands.size());
  for (size_t i = 0; i < bands.size(); ++i) {
    if (!bands[i].present()) continue;
    // Each band wraps round to the left edge once it has left on the right.
    float x = std::fmod(static_cast<float>(elapsed_) * bandSpeed + bandSpacing * static_cast<float>(i), span);
    bands[i]->anchoredPosition.x = x - bandSpacing;
  }
  if (progressFill.present()) {
    double done = fillSeconds > 0 ? std::min(1.0, elapsed_ / fillSeconds) : 1.0;
    progressFill->sizeDelta.x = progressWidth * static_cast<float>(done);
  }
}

}  // namespace game
