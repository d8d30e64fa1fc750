/*
 * Runs after a HUD control has handled its input and sets the drag on the selected car's body. The
 * one hook serves every control, so those that are not pedals leave at once, and a pedal looks at
 * all active controls, not just itself, before it picks the value.
 */
#include "vehicle/PedalDrag.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/HudController.h"
#include "platform/vehicle/VehicleInput.h"
#include "progress/StoredKeys.h"
#include "progress/dataController.h"

namespace game {

using engine::HudController;

namespace {


bool drivingPedal(const HudController& control) { return control.isGas || control.isBrake; }

bool gasOrBrakeHeld() {
  if (engine::VehicleInput::gas > 0.0f || engine::VehicleInput::brake > 0.0f) return true;
  for (const HudController* control : HudController::active()) {
    if (drivingPedal(*control) && control->pressing) return true;
  }
  return false;
}

engine::Rigidbody* drivenCarBody(const HudController& control) {
  // The stored number passes through playableCar and is still checked against this control's own
  // list; an index outside it or an empty slot gives null, and the drag stays as it was.
  const int car = playableCar(engine::prefs().getInt(keys::mySelectedCar.name));
  if (car < 0 || car >= static_cast<int>(control.cars.size()) || !control.cars[car]) return nullptr;
  return control.cars[car]->getComponent<engine::Rigidbody>();
}

void afterPedalRamp(HudController& control) {
  if (!drivingPedal(control)) return;
  if (engine::Rigidbody* body = drivenCarBody(control)) body->drag = gasOrBrakeHeld() ? 0.0f : kCoastingDrag;
}

}  // namespace

void installPedalDrag() { HudController::hooks->afterInput = afterPedalRamp; }

}  // namespace game
