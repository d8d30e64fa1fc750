/*
 * Holds a numeric value between two bounds, with listeners for its changes. Changing a bound can
 * change the value too, and then listeners hear of it.
 */
#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class Slider : public Component {
 public:
  using Listener = std::function<void(float)>;

  bool interactable = true;
  bool wholeNumbers = false;
  std::vector<Listener> onValueChanged;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // In a range of 10 to 20, a value of 15 gives 0.5. An empty or reversed range gives 0 rather
  // than a division by zero.
  float normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

  // Clamped into the range; listeners hear about real changes only.
  void setValue(float v);
  // Clamps and rounds like setValue, but listeners are not called.
  void setValueWithoutNotify(float v);
  void setMinValue(float v);
  void setMaxValue(float v);
  bool acceptsInput() const { return interactable && isActiveAndEnabled(); }

  void describe(Json& out) const override {
    out["value"] = value_;
    out["min"] = min_;
    out["max"] = max_;
    out["interactable"] = interactable;
  }

 private:
  float clampToRange(float v) const;
  float value_ = 0, min_ = 0, max_ = 1;
};

}  // namespace engine
