#pragma once
// The run's clock on the HUD: game time from the moment the car first moves to
// the finish, counted in physics steps, so it stands still while the game is
// paused and reads the same on every replay of the run. Shown as M:SS.hh.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

namespace game {

class RunTimer : public engine::Component {
 public:
  static inline engine::StaticHandle<RunTimer> instance;

  engine::Handle<engine::Text> text;  // where the time shows

  // Steps since the level loaded; the step the run started at and the one it finished after.
  std::uint32_t steps() const { return steps_; }
  std::optional<std::uint32_t> startStep() const { return start_; }
  std::optional<std::uint32_t> finishStep() const { return finish_; }
  bool running() const { return start_ && !finish_; }
  // Seconds of run time so far (0 before the start; fixed once finished).
  double seconds() const;

  // The car reached the finish (the finish trigger calls it once per run).
  void finish();

  void awake() override;
  void fixedUpdate() override;
  void update() override;
  void describe(engine::Json& out) const override;

 private:
  std::uint32_t steps_ = 0;
  std::optional<std::uint32_t> start_;
  std::optional<std::uint32_t> finish_;
};

// "0:41.20": minutes, seconds and hundredths.
std::string formatRunTime(double seconds);

}  // namespace game
