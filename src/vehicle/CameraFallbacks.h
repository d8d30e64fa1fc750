#pragma once
// Where the driving camera finds its car. With no car to follow (when it looks
// for one, and at the start of every frame) it takes the current vehicle. While
// it renders, a car whose object is switched off is replaced by the car on the
// object tagged "startPoint" (the player car's root), with a "NOT_ACTIVE" line in
// the debug log. A car registered with stored customisation that turns out to
// be missing is also replaced by the "startPoint" car.

namespace game {

void installCameraFallbacks();

}  // namespace game
