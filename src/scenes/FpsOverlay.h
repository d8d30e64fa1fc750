#pragma once
#include "platform/core/Engine.h"

namespace game {

// The frame-rate counter in a corner of every scene (`--fps`), kept across loads.
void addFpsOverlay(engine::Engine& engine);

}  // namespace game
