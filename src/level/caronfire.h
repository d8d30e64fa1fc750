#pragma once
// A fire on the course: the car driving into it catches fire (the driven car's
// own fire effect is switched on).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace game {

class caronfire : public engine::Component {
 public:
  // By car index: the three cars and their fire effects.
  std::vector<engine::Handle<engine::GameObject>> cars;
  std::vector<engine::Handle<engine::GameObject>> fires;

  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
