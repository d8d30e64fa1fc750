#include "scenes/Scenes.h"

#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"

namespace game {

void registerScenes(engine::Engine& engine) {
  engine.registerScene("Loading", buildLoadingScene);
  // Filled in as the menu and the levels arrive.
  engine.registerScene("MainMenu", buildMainMenuScene);
  engine.registerScene("Game", [](engine::Engine& e) { buildGameScene(e); });
}

}  // namespace game
