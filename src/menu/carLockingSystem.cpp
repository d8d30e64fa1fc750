/*
 * Switches the garage's models and lock overlay, and extends the comma-separated unlocked-car list
 * kept by dataController. carSelection reads that list and calls MyFunction when it finds the
 * selected car in it.
 */
#include "menu/carLockingSystem.h"

#include <sstream>
#include <string>

#include "platform/core/Debug.h"
#include "progress/dataController.h"

namespace game {

namespace {
void setActive(const carLockingSystem::Object& object, bool active) {
  if (object.present()) object->setActive(active);
}

// Compares whole entries, so car 1 is not found in "12"; an empty list holds no car.
bool listHolds(const std::string& list, int car) {
  std::stringstream entries(list);
  for (std::string entry; std::getline(entries, entry, ',');) {
    if (entry == std::to_string(car)) return true;
  }
  return false;
}
}  // namespace

void carLockingSystem::start() { setActive(lockforcar, false); }

void carLockingSystem::MyFunction(int a) {
  selectedCar = a;
  // Only activates a model; hiding the previous one is up to the caller. Values other than 0 and 1
  // show car3.
  setActive(a == 0 ? car1 : a == 1 ? car2 : car3, true);
  setActive(lockforcar, false);
}

void carLockingSystem::unlockAllCars() {
  dataController& data = *dataController::instance;
  const std::string car = std::to_string(data.getSelectedCar());
  const std::string list = data.getUnlockedCars() + "," + car;
  data.setUnlockedCars(list);
  engine::Debug::log("UnlockedCars:" + list + "," + car);
  setActive(lockforcar, false);
  if (selectBtn.present()) selectBtn->interactable = true;
}

void carLockingSystem::unlockNextCar(int carNbr) {
  dataController& data = *dataController::instance;
  const std::string list = data.getUnlockedCars();
  // Stops a repeated unlock from adding a duplicate.
  if (listHolds(list, carNbr)) return;
  // The list's reader expects car indices in decimal separated by ",".
  data.setUnlockedCars(list.empty() ? std::to_string(carNbr) : list + "," + std::to_string(carNbr));
}

}  // namespace game
