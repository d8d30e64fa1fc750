#pragma once
// The level controller: runs one level of the "Game" scene.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace game {

class gameManager : public engine::Component {
 public:
  static inline engine::StaticHandle<gameManager> instance;
  // Subscribed by the sound manager; the level's sliders call it directly instead.
  static inline engine::StaticEvent<> OnMusicOnn;
  static inline engine::StaticEvent<> OnSfxOfff;

  void awake() override { instance = this; }
};

}  // namespace game
