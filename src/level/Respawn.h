#pragma once
// A checkpoint: when the car drives through it, the car's position, moved across
// onto the checkpoint's middle, is stored as the place a respawn puts it back
// ("playerX", "playerY", "playerZ").
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace game {

class Respawn : public engine::Component {
 public:
  // The car whose position is stored; follows the active car tagged "startPoint".
  engine::Handle<engine::GameObject> player;
  // The checkpoint that woke last: a respawn moves its `player`, whichever checkpoint stored the position.
  static inline engine::StaticHandle<Respawn> instance;

  void awake() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void followCar();
};

}  // namespace game
