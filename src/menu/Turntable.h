#pragma once
// Turns the showroom's stage slowly about the vertical axis.
#include "platform/core/Component.h"

namespace game {

class Turntable : public engine::Component {
 public:
  float degreesPerSecond = 18;

  void update() override;
};

}  // namespace game
