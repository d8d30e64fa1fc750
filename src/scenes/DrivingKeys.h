#pragma once
// Keyboard and game-controller driving: keys press the same on-screen controls a
// finger would, so the game cannot tell them apart. Escape, P, a controller's
// Start press the pause button; C cycles the camera. A lost window focus pauses
// the level too, but without the pause button's ad: the player did not ask for it.
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace game {

class gameManager;

class DrivingKeys : public engine::Component {
 public:
  engine::Handle<engine::GameObject> gasPedal;
  engine::Handle<engine::GameObject> brakePedal;
  engine::Handle<engine::GameObject> steerLeft;
  engine::Handle<engine::GameObject> steerRight;
  engine::Handle<engine::GameObject> nitroButton;
  engine::Handle<engine::GameObject> pauseButton;
  engine::Handle<engine::GameObject> resumeButton;
  engine::Handle<engine::GameObject> pausePanel;
  engine::Handle<gameManager> level;

  void awake() override;
  void onDisable() override;

 private:
  void onKey(const std::string& key, bool down);
  void hold(engine::Handle<engine::GameObject>& control, bool down);
  void clickIfShown(engine::Handle<engine::GameObject>& button);

  std::map<const engine::GameObject*, int> held_;
};

}  // namespace game
