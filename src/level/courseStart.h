#pragma once
// On a course's root: when the level switches the course on, the cars are put on
// its start line, facing down the course. Every course of the scene shares the
// same three cars, so each one places them where it starts.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace game {

class courseStart : public engine::Component {
 public:
  engine::Handle<engine::GameObject> startMarker;
  std::vector<engine::Handle<engine::GameObject>> cars;
  // Each car's origin above the road, by car: its wheel radius and a little drop.
  std::vector<float> hubHeights;

  void awake() override;
};

}  // namespace game
