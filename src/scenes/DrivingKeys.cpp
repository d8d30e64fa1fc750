/*
 * Translates key events into presses on the driving controls, with a count of held keys for each
 * control. awake() registers one listener, onKey() sorts each event, and then hold() handles
 * controls that stay down while clickIfShown() handles single clicks. The counts in held_ must
 * agree with the buttons' pressed state, so onDisable() resets both together.
 */
#include "scenes/DrivingKeys.h"

#include "level/gameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/DriveCamera.h"

namespace game {

namespace {
bool isAny(const std::string& key, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (key == n) return true;
  }
  return false;
}
}  // namespace

void DrivingKeys::awake() {
  // The listener stays registered while the component is disabled, so the test inside is what
  // silences it.
  engine::UiInput::current().addKeyListener(*this, [this](const std::string& key, bool down) {
    if (isActiveAndEnabled()) onKey(key, down);
  });
}

// Key releases are ignored while disabled, so a pedal held at that moment would stay pressed
// without this. Clearing the counts also makes a late release harmless: hold() finds 0 and does
// nothing.
void DrivingKeys::onDisable() {
  for (auto* control : {&gasPedal, &brakePedal, &steerLeft, &steerRight, &nitroButton}) {
    if (!control->present()) continue;
    if (auto* b = (*control)->getComponent<engine::Button>()) b->pointerUp();
  }
  held_.clear();
}

void DrivingKeys::hold(engine::Handle<engine::GameObject>& control, bool down) {
  if (!control.present()) return;
  auto* button = control->getComponent<engine::Button>();
  if (!button) return;
  int& count = held_[control.get()];
  // Two keys on one pedal: it is held while either is down.
  if (down && count++ == 0) button->pointerDown();
  if (!down && count > 0 && --count == 0) button->pointerUp();
}

void DrivingKeys::clickIfShown(engine::Handle<engine::GameObject>& button) {
  if (!button.present() || !button->activeInHierarchy()) return;
  if (auto* b = button->getComponent<engine::Button>()) b->click();
}

void DrivingKeys::onKey(const std::string& key, bool down) {
  if (isAny(key, {"Up", "W", "PadRightTrigger", "PadA"})) return hold(gasPedal, down);
  if (isAny(key, {"Down", "S", "Space", "PadLeftTrigger", "PadB"})) return hold(brakePedal, down);
  if (isAny(key, {"Left", "A", "PadStickLeft", "PadLeft"})) return hold(steerLeft, down);
  if (isAny(key, {"Right", "D", "PadStickRight", "PadRight"})) return hold(steerRight, down);
  if (isAny(key, {"N", "PadX"})) return hold(nitroButton, down);
  // The held controls above need both press and release; everything below acts on the press alone.
  if (!down) return;
  if (key == "FocusLost") {
    // A visible pause button stands for a level that can be paused, so losing focus behind another
    // panel does nothing.
    if (level.present() && pauseButton.present() && pauseButton->activeInHierarchy()) level->pauseLevel();
    return;
  }
  if (isAny(key, {"Escape", "P", "PadStart"})) {
    // The same key closes the pause panel when it is open and opens it otherwise.
    if (pausePanel.present() && pausePanel->activeInHierarchy()) return clickIfShown(resumeButton);
    return clickIfShown(pauseButton);
  }
  if (isAny(key, {"C", "PadY"}) && engine::DriveCamera::instance.present()) {
    auto& camera = *engine::DriveCamera::instance;
    // Steps through modes 0 to 5; after 5 comes 0 again.
    camera.cameraMode = (camera.cameraMode + 1) % 6;
  }
}

}  // namespace game
