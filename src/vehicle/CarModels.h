#pragma once
// The three showroom cars as simple solid models: a red hatch, a blue coupe and
// a yellow off-roader, each about 4 m long, built around its own origin on the
// ground, nose towards +z.
#include <string>

#include "platform/core/GameObject.h"

namespace game {

// Builds car `index` (0..2) as a child of `parent`, named `name`.
engine::GameObject& buildShowroomCar(engine::GameObject& parent, const std::string& name, int index);

}  // namespace game
