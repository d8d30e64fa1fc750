#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

// A click target. It reacts only while active in hierarchy, enabled and
// interactable. Pointer down/up feed hold controls such as the pedals.
class Button : public Component {
 public:
  using Listener = std::function<void()>;

  bool interactable = true;
  std::vector<Listener> onClick;
  std::vector<Listener> onPointerDown;
  std::vector<Listener> onPointerUp;

  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }
  bool acceptsInput() const { return interactable && isActiveAndEnabled(); }

  // The input system calls these; they do nothing when the button does not accept input.
  void click();
  void pointerDown();
  void pointerUp();
  void setHovered(bool hovered) { hovered_ = hovered; }

  void onDisable() override;
  void describe(Json& out) const override {
    out["interactable"] = interactable;
    out["pressed"] = pressed_;
  }

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace engine
