#pragma once
// The display set-up, made once per run and kept across scene loads: 60 frames
// per second, and a lower rendering resolution on devices with little memory.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

class ScreenResolution : public engine::Component {
 public:
  static inline engine::StaticHandle<ScreenResolution> instance;

  void awake() override;
};

}  // namespace game
