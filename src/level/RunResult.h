#pragma once
// What a finished run earned: its time against the course's par times and the
// player's best, written to the records (with the run's ghost when it is a new
// best) and shown on the completion panel.
#include "level/GhostFile.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

namespace game {

class RunResult : public engine::Component {
 public:
  static inline engine::StaticHandle<RunResult> instance;

  engine::Handle<engine::Text> runTimeText;   // "TIME 0:41.20"
  engine::Handle<engine::Text> bestTimeText;  // "BEST 0:40.10"
  engine::Handle<engine::Text> medalText;     // "GOLD MEDAL"
  engine::Handle<engine::Text> newBestText;   // "NEW BEST", only for one

  void awake() override;
  void onDestroy() override;

  void settle(const Ghost& run);
};

}  // namespace game
