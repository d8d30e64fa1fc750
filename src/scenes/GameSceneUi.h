#pragma once
// The "Game" scene's interface: the driving controls and HUD, the cut scene's
// letterbox and skip button, and the pause, completion and loading panels. The
// scene builder (GameScene.cpp) makes the level's rigs and calls these.
#include <functional>

#include "level/gameManager.h"
#include "platform/core/Handle.h"
#include "scenes/UiBuilder.h"

namespace game {

// Hands one of the level's cut-scene objects to the level controller.
inline void setCut(gameManager& gm, int role, engine::GameObject& object) { gm.cutscene[role] = &object; }

// GameUI: pedals, steering, dashboard, start hint, pause button, progress bar and texts.
void buildDrivingInterface(UiBuilder& ui, engine::GameObject& canvas, gameManager& gm, engine::Handle<gameManager> level);
// The letterbox bars and the skip button of the opening fly-over, both off.
void buildCutSceneOverlay(UiBuilder& ui, engine::GameObject& canvas, gameManager& gm, engine::Handle<gameManager> level);
// The pause panel, the completion panel and the loading cover, all closed.
void buildPanels(UiBuilder& ui, engine::GameObject& canvas, gameManager& gm, engine::Handle<gameManager> level);

}  // namespace game
