#pragma once
#include "platform/core/Engine.h"

namespace game {

// The first scene: the progress store and the start-up.
void buildLoadingScene(engine::Engine& engine);

}  // namespace game
