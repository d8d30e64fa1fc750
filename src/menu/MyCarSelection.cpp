/*
 * Pages through the showroom's car models and keeps the lock widgets and statistics sliders in
 * step with them. The start and both paging methods follow one order: activate a model, then
 * UnlockCar, then CarStats. UnlockCar looks at which model is active, so the model must be
 * switched first. CarStats goes by Carvalue and runs last, because it may hide the upgrade button
 * that UnlockCar has just shown.
 */
#include "menu/MyCarSelection.h"

#include "progress/StoredKeys.h"
#include <string>

#include "menu/MenuButtonsManager.h"
#include "menu/carStatistics.h"
#include "platform/prefs/Prefs.h"
#include "progress/dataController.h"

namespace game {

namespace {
void setActive(const MyCarSelection::Object& object, bool active) {
  if (object.present()) object->setActive(active);
}
}  // namespace

// Activates the stored car's model but hides no other, so the scene has to begin with the other
// models inactive.
void MyCarSelection::start() {
  Carvalue = playableCar(engine::prefs().getInt(keys::mySelectedCar.name));
  if (Carvalue >= 0 && Carvalue < static_cast<int>(PlayerCars.size())) setActive(PlayerCars[Carvalue], true);
  UnlockCar();
  CarStats();
}

// Hides every model before showing one, so two are not left active together; an index out of range
// leaves none shown.
void MyCarSelection::showOnly(int index) {
  for (const Object& car : PlayerCars) setActive(car, false);
  if (index >= 0 && index < static_cast<int>(PlayerCars.size())) setActive(PlayerCars[index], true);
}

void MyCarSelection::NextCar() {
  int last = static_cast<int>(PlayerCars.size()) - 1;
  // Wraps at the end: with three cars the order is 0, 1, 2, 0.
  Carvalue = Carvalue < last ? Carvalue + 1 : 0;
  showOnly(Carvalue);
  UnlockCar();
  CarStats();
}

void MyCarSelection::PreviousCar() {
  int last = static_cast<int>(PlayerCars.size()) - 1;
  // Wraps the other way, from 0 to 2 with three cars.
  Carvalue = Carvalue > 0 ? Carvalue - 1 : last;
  showOnly(Carvalue);
  UnlockCar();
  CarStats();
}

bool MyCarSelection::shown(int index) const {
  return index >= 0 && index < static_cast<int>(PlayerCars.size()) && PlayerCars[index].present() &&
         PlayerCars[index]->activeSelf();
}

// The lock state is worked out from the stored video counters on each call: a count of 3 paints
// "3/5" and disables selecting, a count of 5 unlocks. With none of the three models shown, the
// widgets stay as they were.
void MyCarSelection::UnlockCar() {
  int count = 0;
  bool unlocked = false;
  // The model on show decides, not Carvalue.
  if (shown(0)) {
    unlocked = true;
  } else if (shown(1)) {
    count = engine::prefs().getInt(keys::car1Videos.name);
    unlocked = count >= kUnlockVideos;
  } else if (shown(2)) {
    count = engine::prefs().getInt(keys::car2Videos.name);
    unlocked = count >= kUnlockVideos;
  } else {
    return;
  }
  if (unlocked) {
    setActive(LockImage, false);
    setActive(UgradeButton, true);
    if (SelectButton.present()) SelectButton->interactable = true;
    setActive(UnlockButton, false);
  } else {
    if (AdsCounter.present()) AdsCounter->text = std::to_string(count) + "/" + std::to_string(kUnlockVideos);
    setActive(LockImage, true);
    setActive(UgradeButton, false);
    if (SelectButton.present()) SelectButton->interactable = false;
    setActive(UnlockButton, true);
  }
}

// Leaves the sliders untouched when there is no menu controller or Carvalue is not a known car. It
// can hide the upgrade button but not bring it back; that is left to UnlockCar. Figures of 1.0 and
// 0.9 still keep the button.
void MyCarSelection::CarStats() {
  if (!MenuButtonsManager::instance.present()) return;
  MenuButtonsManager& menu = *MenuButtonsManager::instance;
  // Read without a presence test: the store lives for the whole run.
  CarStatistics stats;
  if (!readCarStatistics(*dataController::instance, Carvalue, stats)) return;
  if (menu.accerelation.present()) menu.accerelation->setValueWithoutNotify(stats.acceleration);
  if (menu.topspeed.present()) menu.topspeed->setValueWithoutNotify(stats.topSpeed);
  // Both figures at the top: nothing left to upgrade.
  if (stats.acceleration >= 1.0f && stats.topSpeed >= 1.0f) setActive(UgradeButton, false);
}

}  // namespace game
