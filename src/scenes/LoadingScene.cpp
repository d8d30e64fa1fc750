#include "scenes/LoadingScene.h"

#include "progress/dataController.h"

namespace game {

void buildLoadingScene(engine::Engine& engine) {
  engine.createObject("dataController").addComponent<dataController>();
}

}  // namespace game
