#pragma once
#include "platform/core/Statics.h"

namespace engine {

// What the player asks of the car. Keyboard and gamepad code writes the statics
// every frame; the on-screen pedals (HudController) add theirs, and the car reads
// the sum of both while it accepts the player's control.
struct VehicleInput {
  static inline Static<float> gas{0.0f};    // 0..1
  static inline Static<float> brake{0.0f};  // 0..1; held at a standstill it reverses
  static inline Static<float> steer{0.0f};  // -1 left .. 1 right
  static inline Static<bool> nitro{false};

  struct Sample {
    float gas = 0, brake = 0, steer = 0;
    bool nitro = false;
  };
  // The keys and pads combined with every active pedal control.
  static Sample read();
};

}  // namespace engine
