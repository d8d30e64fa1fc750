#pragma once
// A trigger volume left on some course pieces; it has no effect on play.
#include "platform/core/Component.h"

namespace game {

class triggerenter : public engine::Component {};

}  // namespace game
