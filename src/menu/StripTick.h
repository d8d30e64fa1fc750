#pragma once
// Ticks as level entries pass the middle of the level strip, the way a
// carousel clicks under the finger.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/ScrollRect.h"

namespace game {

class StripTick : public engine::Component {
 public:
  engine::Handle<engine::ScrollRect> strip;
  int entries = 30;

  void onEnable() override;
  void lateUpdate() override;

 private:
  int entryUnderMiddle() const;
  int last_ = -1;
};

}  // namespace game
