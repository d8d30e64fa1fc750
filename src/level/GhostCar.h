#pragma once
// The best run of this level, driven alongside as a see-through car, with the
// live gap to it on the HUD: "+0.42" behind it, "-0.42" ahead of it. The gap
// compares the times at which the player and the ghost passed the same point of
// the course's racing line.
#include <optional>
#include <vector>

#include "level/GhostFile.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

namespace game {

class RacingLine;

class GhostCar : public engine::Component {
 public:
  static inline engine::StaticHandle<GhostCar> instance;

  engine::Handle<engine::Text> gapText;

  bool hasGhost() const { return ghost_.has_value(); }
  // Seconds behind the ghost (negative: ahead), once the run is under way.
  std::optional<double> gap() const { return gap_; }

  // Shows or hides the ghost at once (the pause panel's switch).
  void show(bool shown);

  void awake() override;
  void start() override;
  void update() override;
  void describe(engine::Json& out) const override;

 private:
  bool load();
  void measureProgress(const RacingLine& line);
  void placeAt(double step);
  void updateGap(const RacingLine& line);

  std::optional<Ghost> ghost_;
  bool triedLoading_ = false;
  bool shown_ = false;
  engine::Handle<RacingLine> line_;
  std::vector<float> furthest_;  // per ghost step from its run's start: the furthest point of the line reached
  int playerSegment_ = -1;
  std::optional<double> gap_;
};

}  // namespace game
