/*
 * Keeps a slider's value inside its range and tells listeners when it changes.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clampToRange(float v) const {
  // Ordering the bounds keeps std::clamp valid while min_ exceeds max_, as can happen between the
  // two setters.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  float next = clampToRange(v);
  if (next == value_) return;
  value_ = next;
  auto snapshot = onValueChanged;
  for (auto& l : snapshot) l(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = clampToRange(v); }

void Slider::setMinValue(float v) {
  min_ = v;
  // Clamps the current value again, notifying if it moved.
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  setValue(value_);
}

}  // namespace engine
