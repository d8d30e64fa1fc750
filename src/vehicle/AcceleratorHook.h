#pragma once
// The running score: while the gas pedal is held the player earns 10 points every
// 2 seconds of game time. Every press of a pedal control starts one 2-second wait
// (waitingTime) that marks that control's interval as complete; the gas pedal pays
// out on the first frame it is held with a completed interval, then starts the next
// wait. So the first 10 points come 2 seconds after the press, an interval that ran
// out while the pedal was up pays at once on the next hold, and a paused game
// (time scale 0) never completes an interval. Holding gas also marks the car as
// started for the stuck-car watch.

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class HudController;
}

namespace game {

inline constexpr int kScorePerInterval = 10;
inline constexpr double kScoreIntervalSeconds = 2.0;

void installAcceleratorHook();

// The control's score interval: 2 game-time seconds, then its timeComplete is set.
engine::Routine waitingTime(engine::Handle<engine::HudController> control);

}  // namespace game
