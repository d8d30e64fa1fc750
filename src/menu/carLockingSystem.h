#pragma once
// The garage's lock overlay and car models (the second car-selection view). It
// works on the stored selected car ("selectedCar") and the stored unlocked-car
// list, which are independent of the showroom's "MySelectedCar".
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"

namespace game {

class carLockingSystem : public engine::Component {
 public:
  using Object = engine::Handle<engine::GameObject>;

  int selectedCar = 0;
  engine::Handle<engine::Button> selectBtn;
  // The models of cars 0, 1 and 2.
  Object car1;
  Object car2;
  Object car3;
  Object lockforcar;
  Object upgradeCar;
  std::vector<Object> Cars;
  static inline engine::StaticHandle<carLockingSystem> instance;

  void awake() override { instance = this; }
  void start() override;

  // Shows car `a`'s model and lifts the lock.
  void MyFunction(int a);
  // Adds the stored selected car to the unlocked list and unlocks the controls.
  void unlockAllCars();
  // Adds car `carNbr` to the stored unlocked list (once).
  void unlockNextCar(int carNbr);

  void describe(engine::Json& out) const override { out["selectedCar"] = selectedCar; }
};

}  // namespace game
