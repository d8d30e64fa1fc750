#include "platform/ui/Button.h"

namespace engine {

namespace {
void notify(const std::vector<Button::Listener>& listeners) {
  // A listener may add listeners or destroy the button; run the list as it was.
  auto snapshot = listeners;
  for (auto& l : snapshot) l();
}
}  // namespace

void Button::click() {
  if (acceptsInput()) notify(onClick);
}

void Button::pointerDown() {
  if (!acceptsInput() || pressed_) return;
  pressed_ = true;
  notify(onPointerDown);
}

void Button::pointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  notify(onPointerUp);
}

void Button::onDisable() {
  if (pressed_) pointerUp();
}

}  // namespace engine
