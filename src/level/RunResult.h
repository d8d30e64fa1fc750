#pragma once
// What a finished run earned: its time against the course's par times and the
// player's best, written to the records (with the run's ghost when it is a new
// best, once its replay has proved it) and shown on the completion panel.
#include <memory>
#include <optional>
#include <string>

#include "level/GhostFile.h"
#include "level/RunProof.h"
#include "progress/RecordsFile.h"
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
  void update() override;
  void onDestroy() override;

  void settle(const Ghost& run);

 private:
  struct Candidate {
    int level = 0;
    LevelRecord record;
    std::string ghost;
    std::unique_ptr<RunProof> proof;
  };
  void decide(bool proved);
  void show(int level, double seconds, Medal medal, bool newBest);

  std::optional<Candidate> candidate_;
};

}  // namespace game
