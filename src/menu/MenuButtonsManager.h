#pragma once
// The main menu's controller.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace game {

class MenuButtonsManager : public engine::Component {
 public:
  static inline engine::StaticHandle<MenuButtonsManager> instance;
  // Raised after the menu's music / effects slider stored its value.
  static inline engine::StaticEvent<> OnMusicOn;
  static inline engine::StaticEvent<> OnSfxOff;

  void awake() override { instance = this; }
};

}  // namespace game
