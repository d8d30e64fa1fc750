#pragma once
// The level strip's lock painter. It survives scene loads so that the finish
// trigger of a level can reach the unlock rule. Every menu visit brings a new
// one, which becomes `instance` and retires the one before it: nothing calls an
// older copy again, and keeping them all would grow with every visit.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"

namespace game {

class levelsLockingSystem : public engine::Component {
 public:
  // One button per level, index = level index. Children used by index:
  // 1 the lock picture, 2 the status text, 3 a group of three star pictures.
  std::vector<engine::Handle<engine::Button>> levels;
  static inline engine::StaticHandle<levelsLockingSystem> instance;
  // Sprite names: entry 0 on playable levels, entry 1 on locked ones.
  std::array<std::string, 2> locksSprite{"play", "lock"};
  // Entry 0 on played levels, entry 1 on locked levels and the newest available one.
  std::array<std::string, 2> starsSprite{"star", "star_empty"};

  void awake() override;
  void start() override;

  // Repaints every level button from the stored unlocked level.
  void unlockLevelUI();
  // Counts one level-unlock reward; the 19th unlocks every level.
  void unlockAllLevel();
  // A finished level unlocks the next one (one step, only when the newest level was played).
  void unlockNextLevel();
};

}  // namespace game
