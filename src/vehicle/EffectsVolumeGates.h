#pragma once
// The car's engine and brake sounds follow the effects volume. The gate is open
// while the progress store is present and the stored effects volume is at least
// 0.05; with it closed the engine's throttle loudness and pitch are 0 and the
// brakes do not squeal.
//
// Engine, with two or three engine sources: each engine source gets its RPM
// band's loudness times the throttle (the gas input, 0..1), each engine-off source
// the band's loudness times (1 - throttle). With one engine source: the engine
// source gets throttle times the car's maximum engine volume, its engine-off
// source the effects volume minus 0.05, the idle source the car's idle loudness;
// all three are silent with the gate closed, and the engine and idle sources are
// only (re)started while it is open. Every engine source shares the pitch; the
// idle source follows the one-source rule in every layout.
//
// Brakes: the package's squeal while the car moves forward and the gate is open,
// else 0.

namespace game {

inline constexpr float kEffectsGate = 0.05f;

void installEffectsVolumeGates();

}  // namespace game
