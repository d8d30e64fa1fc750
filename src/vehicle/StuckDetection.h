#pragma once
// The restart control for a stuck car, watched by the dashboard after every
// frame's updates. A frame in which the car's speed over the ground is under
// 1 km/h (or above 500, a car flung off the course) adds one to the dashboard's
// still-frame count; from the 150th such frame in a row the restart control
// shows, but only once the car has started (gas held, or seen moving). A frame at
// a normal speed resets the count, marks the car as started and hides the
// control. A dashboard in miles per hour never shows it. The count is of frames,
// not seconds.

namespace game {

inline constexpr float kStillBelowKmh = 1;
inline constexpr float kFlungAboveKmh = 500;
inline constexpr float kStuckFrames = 150;

void installStuckDetection();

}  // namespace game
