#pragma once
// The game's behaviour inside the vehicle package: the score that ticks while the
// gas pedal is held, the pedals' body drag, the stuck-car restart control, the
// driving camera's fallbacks and cinematic rig, the car's sounds in the sound
// manager and the effects-volume gates on the engine and brake sounds.
//
// The package's hook points are statics that every fresh engine clears, so this
// is called once right after each engine is created.

namespace game {

void installVehicleHooks();

}  // namespace game
