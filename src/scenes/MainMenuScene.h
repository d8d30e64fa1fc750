#pragma once
#include "platform/core/Engine.h"

namespace game {

// The main menu: the showroom on the home panel, the level strip, the garage,
// settings, exit and loading panels, the menu's sound manager.
void buildMainMenuScene(engine::Engine& engine);

}  // namespace game
