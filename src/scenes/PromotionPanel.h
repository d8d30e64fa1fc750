#pragma once
#include "platform/core/GameObject.h"

namespace game {

// The promotion panel of the main menu: the maker's twelve other games, share,
// rate and more, opened from a corner button of the home panel.
void buildPromotionPanel(engine::GameObject& canvas, engine::GameObject& home);

}  // namespace game
