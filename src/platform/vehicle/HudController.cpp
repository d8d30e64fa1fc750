/*
 * Turns a touch Button, with or without a Slider beside it, into a pedal reading for the car.
 * Button events set or clear the pressed flag, and the per-frame update turns that flag into the
 * input, so events between two frames show at the next update. Hooks shared by all controls run
 * around these steps, and enabled controls sit in one shared list.
 */
#include "platform/vehicle/HudController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace engine {

Button* HudController::button() const {
  findControls();
  return button_;
}

Slider* HudController::slider() const {
  findControls();
  return slider_;
}

void HudController::findControls() const {
  const std::size_t count = gameObject().components().size();
  if (count == componentsSeen_) return;
  componentsSeen_ = count;
  button_ = gameObject().getComponent<Button>();
  slider_ = gameObject().getComponent<Slider>();
}

void HudController::awake() { listen(); }

void HudController::listen() {
  Button* b = button();
  // Both waking and enabling come here, and the flag keeps one press from being handled twice.
  // Without a button it stays unset, so the next enable tries again.
  if (listening_ || !b) return;
  listening_ = true;
  // The button lives on this object, so it never outlives this control.
  b->onPointerDown.push_back([this] { pressed(); });
  b->onPointerUp.push_back([this] { released(); });
}

void HudController::onEnable() {
  listen();
  active_->push_back(this);
}

void HudController::onDisable() {
  std::erase(active_.get(), this);
  // Cleared so that a control switched off in mid-press does not come back held down.
  pressing = false;
  input = 0;
}

void HudController::pressed() {
  pressing = true;
  if (auto& hook = hooks->onPressed) hook(*this);
}

void HudController::released() {
  pressing = false;
  if (auto& hook = hooks->onReleased) hook(*this);
}

void HudController::update() {
  if (auto& hook = hooks->onUpdateBegin) hook(*this);
  Button* b = button();
  Slider* s = slider();
  if (b && !b->interactable) {
    input = 0;
    pressing = false;
    return;
  }
  if (s && !s->interactable) {
    input = 0;
    pressing = false;
    s->setValue(0);
    return;
  }
  if (s) {
    // A slider drops to 0 at once on release; only the button ramp uses gravity.
    input = pressing ? s->value() : 0.0f;
    s->setValue(input);
  } else {
    const float dt = Time::deltaTime();
    input += pressing ? dt * sensitivity : -dt * gravity;
    if (auto& hook = hooks->afterInput) hook(*this);
  }
  input = std::clamp(input, 0.0f, 1.0f);
}

void HudController::describe(Json& out) const {
  out["pressing"] = pressing;
  out["input"] = input;
}

}  // namespace engine
