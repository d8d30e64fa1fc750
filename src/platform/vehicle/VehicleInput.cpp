/*
 * Folds the keyboard and gamepad values and the active on-screen pedals into one clamped sample of
 * the player's wishes.
 */
#include "platform/vehicle/VehicleInput.h"

#include <algorithm>

#include "platform/vehicle/HudController.h"

namespace engine {

VehicleInput::Sample VehicleInput::read() {
  Sample s{std::clamp(gas.get(), 0.0f, 1.0f), std::clamp(brake.get(), 0.0f, 1.0f), std::clamp(steer.get(), -1.0f, 1.0f),
           nitro.get()};
  for (const HudController* pedal : HudController::active()) {
    if (pedal->isGas) s.gas = std::max(s.gas, pedal->input);
    if (pedal->isBrake) s.brake = std::max(s.brake, pedal->input);
    // Left and right held together cancel out; a key at 1 plus a right pedal at 1 makes 2, which
    // the final clamp brings back to 1.
    if (pedal->isSteerLeft) s.steer -= pedal->input;
    if (pedal->isSteerRight) s.steer += pedal->input;
    if (pedal->isNitro) s.nitro = s.nitro || pedal->pressing;
  }
  s.steer = std::clamp(s.steer, -1.0f, 1.0f);
  return s;
}

}  // namespace engine
