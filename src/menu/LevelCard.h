#pragma once
// What a level button says about its course beside its lock and stars: the
// course's name and description under the card, and above it the medal and best
// time the player holds on it.
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class LevelCard : public engine::Component {
 public:
  int level = 0;
  engine::Handle<engine::Text> nameText;
  // The description, broken over two lines to fit under the card.
  engine::Handle<engine::Text> descriptionLines[2];
  engine::Handle<engine::Image> medalImage;
  engine::Handle<engine::Text> bestTimeText;

  void start() override;
};

// The text broken at the space nearest its middle (a short text stays whole on the first line).
std::pair<std::string, std::string> splitInTwoLines(const std::string& text);

}  // namespace game
