#pragma once
// The nitro button's component; pressing and releasing it do nothing.
#include "platform/core/Component.h"

namespace game {

class applyNOS : public engine::Component {
 public:
  void onPointerDown() {}
  void onPointerUp() {}
};

}  // namespace game
