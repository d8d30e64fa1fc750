#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Dropdown : public Component {
 public:
  using Listener = std::function<void(int)>;

  bool interactable = true;
  std::vector<std::string> options;
  std::vector<Listener> onValueChanged;
  bool expanded = false;

  int value() const { return value_; }
  // Where option i is drawn while the list is open: stacked below the box.
  Rect optionRect(int i) const;
  // Clamped to the options; listeners hear about real changes only.
  void setValue(int v);
  bool acceptsInput() const { return interactable && isActiveAndEnabled(); }

  void describe(Json& out) const override {
    out["value"] = value_;
    out["options"] = options;
    out["interactable"] = interactable;
  }

 private:
  int value_ = 0;
};

}  // namespace engine
