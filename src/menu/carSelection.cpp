/*
 * Moves the garage's selection through the three cars and repaints its lock widgets and
 * statistics. The selected car lives in dataController, and carsUnlocking and setCarStatus both
 * read it from there, so page stores the new car before calling them. The instances of
 * dataController, MenuButtonsManager and carLockingSystem are used without a presence test and
 * must be set before start runs.
 */
#include "menu/carSelection.h"

#include <charconv>
#include <sstream>
#include <string>

#include "audio/soundManager.h"
#include "menu/MenuButtonsManager.h"
#include "menu/carLockingSystem.h"
#include "menu/carStatistics.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/dataController.h"

namespace game {

namespace {
void setActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (object.present()) object->setActive(active);
}

// A list entry as a car index; false for anything but a decimal integer.
bool parseEntry(const std::string& entry, int& car) {
  const char* end = entry.data() + entry.size();
  auto [stop, error] = std::from_chars(entry.data(), end, car);
  // The number must fill the entire entry: "2x" parses as 2 but stops early and is refused, as is
  // " 2", because from_chars skips no spaces.
  return error == std::errc{} && stop == end && !entry.empty();
}

// The garage's own unlock-video counters: car 1, car 2; nothing else has one.
int unlockVideos(const dataController& data, int car) {
  if (car == 1) return data.getUnlockCarVideo();
  if (car == 2) {
    int count = data.getUnlockCarVideo1();
    engine::Debug::log("UNLOCK_CAR_VIDEOS: " + std::to_string(count));
    return count;
  }
  return 0;
}
}  // namespace

// Each entry that is not the selected car paints the locked look, and a match paints over it and
// returns. With the list "0,1,2" and car 1 selected, entry 0 locks and entry 1 unlocks. Without a
// match the locked look stays; a list with no readable entry repaints nothing.
void carSelection::carsUnlocking() {
  dataController& data = *dataController::instance;
  MenuButtonsManager& menu = *MenuButtonsManager::instance;
  carLockingSystem& locks = *carLockingSystem::instance;
  const std::string list = data.getUnlockedCars();
  engine::Debug::log(list + "#####");
  std::stringstream entries(list);
  for (std::string entry; std::getline(entries, entry, ',');) {
    int car = 0;
    if (!parseEntry(entry, car)) continue;  // a damaged entry unlocks nothing
    engine::Debug::log(std::to_string(car) + "-*****");
    const int shown = data.getSelectedCar();
    if (car == shown) {
      if (locks.selectBtn.present()) locks.selectBtn->interactable = true;
      setActive(locks.lockforcar, false);
      setActive(menu.unlockCarButton, false);
      setActive(locks.upgradeCar, true);
      // At start no paging has activated a model yet, so this call puts the selected car on show.
      locks.MyFunction(shown);
      return;
    }
    const int videos = unlockVideos(data, shown);
    setActive(menu.unlockCarButton, true);
    // The caption is expected at child 1, so the count is tested before that child is fetched.
    if (menu.unlockCarButton.present() && menu.unlockCarButton->transform().childCount() > 1) {
      auto* label = menu.unlockCarButton->transform().child(1).gameObject().getComponent<engine::Text>();
      if (label) label->text = "Unlock Car";
    }
    // For display only: the list entry unlocks the car here, not the count.
    if (menu.unlockCarVideoText.present()) menu.unlockCarVideoText->text = std::to_string(videos) + "/5";
    if (locks.selectBtn.present()) locks.selectBtn->interactable = false;
    setActive(locks.lockforcar, true);
    setActive(locks.upgradeCar, false);
  }
}

// The array maps the current car to its successor: {1, 2, 0} takes 2 to 0, and {2, 0, 1} takes 0
// to 2. A stored car outside 0..2 is left alone, though the repaint still runs.
void carSelection::page(const int (&next)[3]) {
  if (soundManager::instance.present() && soundManager::instance->backClick.present()) {
    soundManager::instance->backClick->play();
  }
  dataController& data = *dataController::instance;
  // Holds the car being left; after moving from 0 to 1 it still reads 0.
  selectedCar = data.getSelectedCar();
  if (selectedCar >= 0 && selectedCar <= 2) {
    carLockingSystem& locks = *carLockingSystem::instance;
    const int car = next[selectedCar];
    setActive(locks.car1, car == 0);
    setActive(locks.car2, car == 1);
    setActive(locks.car3, car == 2);
    data.setSelectedCar(car);
  }
  carsUnlocking();
  setCarStatus();
}

void carSelection::nextVehicle() { page({1, 2, 0}); }
void carSelection::prevVehicle() { page({2, 0, 1}); }

// Writes to the same two sliders as the showroom's CarStats, so they show whichever ran last.
void carSelection::setCarStatus() {
  dataController& data = *dataController::instance;
  MenuButtonsManager& menu = *MenuButtonsManager::instance;
  CarStatistics stats;
  if (!readCarStatistics(data, data.getSelectedCar(), stats)) return;
  if (menu.accerelation.present()) menu.accerelation->setValueWithoutNotify(stats.acceleration);
  if (menu.topspeed.present()) menu.topspeed->setValueWithoutNotify(stats.topSpeed);
}

}  // namespace game
