#pragma once
// On the finish trigger: stops the run timer when the car's collider enters.
#include "platform/core/Component.h"

namespace game {

class RunFinish : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
