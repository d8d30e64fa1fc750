#pragma once
#include "platform/core/Engine.h"

namespace game {

// Registers "Loading", "MainMenu" and "Game" with the engine.
void registerScenes(engine::Engine& engine);

}  // namespace game
