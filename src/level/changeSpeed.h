#pragma once
// A speed-change marker on some course pieces; it has no effect on play.
#include "platform/core/Component.h"

namespace game {

class changeSpeed : public engine::Component {};

}  // namespace game
