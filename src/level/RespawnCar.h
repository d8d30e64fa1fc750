#pragma once
// A respawn volume (below and around the course): the car falling into it is put
// back at the last checkpoint, or the level starts over when there is none.
// Anything entering it ends slow motion and the cinematic camera.
#include "platform/core/Component.h"

namespace game {

class RespawnCar : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
