#pragma once
// The pedals' hold on the car: while the gas or the brake is held the driven car
// (the pedal's car list at the stored "MySelectedCar", 0 when unset) rolls free,
// body drag 0; with both let go it gets drag 1.0 and slows down quickly instead
// of coasting. Each gas and brake pedal writes the drag every frame.
//
// Both pedals write the same value, whichever of them is held: the gas pedal
// alone must not be undone by an idle brake pedal that updates after it. The
// package's own pad inputs (VehicleInput) count as holding the pedal they work.

namespace game {

inline constexpr float kCoastingDrag = 1.0f;

void installPedalDrag();

}  // namespace game
