#pragma once
// A scrolling water surface that puts out a burning car: driving through it
// switches the car's fire off and its steam on. Its texture scrolls with game
// time, so it stands still while the game is paused.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/physics/MeshRenderer.h"

namespace game {

class Offset : public engine::Component {
 public:
  float scrollSpeed = 0.5f;
  // By car index: the cars, their fire effects and their steam effects.
  std::vector<engine::Handle<engine::GameObject>> cars;
  std::vector<engine::Handle<engine::GameObject>> fires;
  std::vector<engine::Handle<engine::GameObject>> Steams;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  void lateUpdate() override;

 private:
  engine::Handle<engine::MeshRenderer> renderer_;
};

}  // namespace game
