#include "scenes/Scenes.h"

#include "scenes/LoadingScene.h"

namespace game {

void registerScenes(engine::Engine& engine) {
  engine.registerScene("Loading", buildLoadingScene);
  // Filled in as the menu and the levels arrive.
  engine.registerScene("MainMenu", [](engine::Engine&) {});
  engine.registerScene("Game", [](engine::Engine&) {});
}

}  // namespace game
