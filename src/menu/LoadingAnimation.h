#pragma once
// The loading screen's moving backdrop: diagonal bands drift across the
// screen and a bar fills over the time the screen is shown.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/RectTransform.h"

namespace game {

class LoadingAnimation : public engine::Component {
 public:
  std::vector<engine::Handle<engine::RectTransform>> bands;
  float bandSpeed = 90;      // canvas units per second
  float bandSpacing = 260;   // canvas units between bands
  engine::Handle<engine::RectTransform> progressFill;
  float progressWidth = 600;  // canvas units of the full bar
  double fillSeconds = 1.5;

  void update() override;

 private:
  double elapsed_ = 0;
};

}  // namespace game
