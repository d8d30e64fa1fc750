#pragma once
// Hands the driving camera's field of view to the camera the renderer draws
// from (on this object, below the driving camera).
#include "platform/core/Component.h"

namespace game {

class cameraLens : public engine::Component {
 public:
  void lateUpdate() override;
};

}  // namespace game
