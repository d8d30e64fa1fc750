#pragma once
// Shakes the camera object it sits on: while enabled, every frame puts the
// object at a fresh random offset (each axis within half the magnitude).
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace game {

class cameraShake : public engine::Component {
 public:
  static constexpr float kFrameMagnitude = 0.15f;

  void update() override;
  // For bindings in the scene; the duration is not used.
  void StartShake(float duration, float magnitude);

  engine::Routine shake(float magnitude);
};

}  // namespace game
