#pragma once
// The garage's paging and lock painting (the second car-selection view). It
// writes into the menu controller's unlockCarButton and unlockCarVideoText and
// into carLockingSystem::instance, which must all be in the scene with it.
#include "platform/core/Component.h"

namespace game {

class carSelection : public engine::Component {
 public:
  // The stored selected car as last read.
  int selectedCar = 0;
  int ValueCar = 0;

  void start() override { carsUnlocking(); }

  // Paints the lock state of the stored selected car from the unlocked-car list.
  void carsUnlocking();
  void nextVehicle();
  void prevVehicle();
  // The statistics sliders show the stored selected car's figures.
  void setCarStatus();

  void describe(engine::Json& out) const override { out["selectedCar"] = selectedCar; }

 private:
  void page(const int (&next)[3]);
};

}  // namespace game
