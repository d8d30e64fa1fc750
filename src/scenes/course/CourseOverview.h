#pragma once
// Where a picture of a whole course is taken from: high above and behind its
// middle, looking down steeply, turned so the course's long side runs along the
// picture's long side. The level shot and the level cards both use it.
#include "platform/core/Math.h"

namespace game {

class RacingLine;

struct CameraPose {
  engine::Vec3 position;
  engine::Quat rotation;
};

// `tall`: the picture is taller than wide.
CameraPose courseOverview(const RacingLine& line, bool tall = false);

}  // namespace game
