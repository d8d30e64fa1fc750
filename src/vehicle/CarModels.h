#pragma once
// The game's three cars: a red hatch, a blue coupe and a yellow truck on big
// wheels. One description serves both the showroom, which shows them standing on
// the turntable, and the level, which drives them: the same body on the same
// wheels, with handling to match its build.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/vehicle/CarBuilder.h"

namespace game {

// The showroom's model of car `index` (0..2) as a child of `parent`, named
// `name`: built around its own origin on the ground, nose towards +z.
engine::GameObject& buildShowroomCar(engine::GameObject& parent, const std::string& name, int index);

// What the level builds car `index` (0..2) from. The stats are the car's stored
// upgrades, which set its top speed and pull.
engine::CarDesign carDesign(int index, float accelerationStat, float topSpeedStat);

}  // namespace game
