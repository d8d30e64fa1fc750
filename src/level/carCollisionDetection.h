#pragma once
// The finish line: the car crossing it is stopped and braked, the jingle plays
// and the next level unlocks at once; two seconds of game time later the
// completion panel comes up with its praise text and ads.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace game {

class AdCallBack;

class carCollisionDetection : public engine::Component {
 public:
  engine::Handle<AdCallBack> adCallBackInstance;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  engine::Routine loadLevelCompletePanel();
};

}  // namespace game
