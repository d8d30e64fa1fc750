#pragma once
// The car's own sounds in the sound manager's engineSounds, so that pausing the
// level silences them and resuming brings them back: the engine, engine-off,
// idle, reverse and wind sources made when the car wakes, the nitro and nitro-blow
// sources made on the first physics step with nitro, and the one-shot crash,
// gear-shift and engine-start sources (which remove themselves when done; the
// sound manager skips them from then on). Each source is listed once. The brake,
// turbo and skid sources stay out; the skid is made at the stored effects volume
// and follows the effects slider from then on.

namespace game {

void installVehicleSounds();

}  // namespace game
