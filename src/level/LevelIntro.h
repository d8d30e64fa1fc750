#pragma once
// The course's name and description, shown for two seconds when the player
// takes the wheel: at once on most levels, after the opening fly-over on the
// levels that have one.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

namespace game {

class LevelIntro : public engine::Component {
 public:
  static constexpr double kShownSeconds = 2;

  engine::Handle<engine::GameObject> banner;  // hidden until the player drives
  engine::Handle<engine::Text> nameText;
  engine::Handle<engine::Text> descriptionText;

  void start() override;
  void update() override;

 private:
  bool shown_ = false;
  double hideAt_ = 0;
};

}  // namespace game
