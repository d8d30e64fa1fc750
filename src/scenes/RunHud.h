#pragma once
// The level's run clock, best times and ghost, put into the "Game" scene: the
// recorder that comes before everything else in the level, the HUD's timer,
// gap and course banner, the completion panel's results, the pause panel's
// ghost switch and the see-through ghost car.
#include <optional>

#include "level/GhostFile.h"
#include "platform/core/Engine.h"

namespace game {

class gameManager;

// First thing in the scene: its physics step must come before the car's.
engine::GameObject& buildRunRecorder(engine::Engine& engine);

// Once the level's canvas, panels and cars exist.
void buildRunHud(engine::Engine& engine, engine::GameObject& recorder, gameManager& level);

// The level button a bound handler stands for, when a replay must press it too.
std::optional<LevelButton> replayedButton(void (gameManager::*handler)());

}  // namespace game
