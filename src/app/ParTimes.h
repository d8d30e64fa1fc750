#pragma once
// Par times from the autopilot: it drives a level in the real "Game" scene,
// headless, and the run timer says how long it took.
#include <optional>

#include "scenes/course/CourseFile.h"

namespace game {

// The autopilot's run time on level index 0..29 with `car` at the showroom's
// default upgrades; nothing when it does not finish within the course's time limit.
std::optional<double> autopilotRunTime(int level, int car);

// Gold is the autopilot's time rounded up to a tenth; silver and bronze leave more room.
ParTimes parTimesFor(double autopilotSeconds);

// `stuntway --par-times`: one line per level, "NN gold silver bronze", from the
// slowest of the three cars at default upgrades; exit 1 if a level was not finished.
int printParTimes();

}  // namespace game
