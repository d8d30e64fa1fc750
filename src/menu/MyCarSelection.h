#pragma once
// The showroom on the home panel: three cars, one on show. Car 0 is always
// available; cars 1 and 2 unlock after five rewarded videos each ("Car1",
// "Car2"). The car on show becomes the car of the level when the level
// selection opens.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

class MyCarSelection : public engine::Component {
 public:
  using Object = engine::Handle<engine::GameObject>;

  static constexpr int kUnlockVideos = 5;

  static inline engine::StaticHandle<MyCarSelection> Instance;
  // The car models, index = car index; exactly one is shown.
  std::vector<Object> PlayerCars;
  int Carvalue = 0;
  Object LockImage;
  Object UgradeButton;
  Object UnlockButton;
  engine::Handle<engine::Button> SelectButton;
  engine::Handle<engine::Text> AdsCounter;

  void awake() override { Instance = this; }
  void start() override;

  void NextCar();
  void PreviousCar();
  // Repaints the lock state of the car model actually shown.
  void UnlockCar();
  // Fills the statistics sliders and hides the upgrade button at the maximum.
  void CarStats();

  // Whether car model `index` is shown (false for a missing entry).
  bool shown(int index) const;

  void describe(engine::Json& out) const override { out["Carvalue"] = Carvalue; }

 private:
  void showOnly(int index);
};

}  // namespace game
