#pragma once
// Shows the frame rate of the last frame, unsmoothed.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

namespace game {

class FPSCounter : public engine::Component {
 public:
  engine::Handle<engine::Text> fpsDisplay;

  void update() override;
};

}  // namespace game
