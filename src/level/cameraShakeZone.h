#pragma once
// A stretch of course where the camera shakes: the car entering it switches the
// driving camera's shaker on for a moment (a heavy landing, a rumble strip).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

class cameraShake;

class cameraShakeZone : public engine::Component {
 public:
  engine::Handle<cameraShake> shaker;
  float seconds = 0.6f;  // game time the shake lasts

  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
