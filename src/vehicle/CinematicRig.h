#pragma once
// The slow-motion view: in cinematic mode the driving camera rides the rig that
// the level controller keeps at cut-scene element 8. Every such frame the camera
// takes the rig's CinematicCamera (writing "CINEMATIC_CAM: " and its name to the
// debug log), lifts the rig out of any parent so it moves in world space, and
// adopts the rig's field of view. The package's own cinematic view then follows,
// including its cut back to third-person when something hides the car.

namespace game {

void installCinematicRig();

}  // namespace game
