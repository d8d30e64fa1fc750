#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Statics.h"

namespace engine {

class GameObject;
class Slider;
class Text;
class VehicleController;

enum class SpeedUnit { Kmh, Mph };

// The dashboard: speed and gear of the player's car on screen, and for a car
// with nitro the nitro controls with the tank's gauge (hidden for one without).
// After every
// frame's updates (lateUpdate), while there is an active player car and a speed
// label, it refreshes the gauges and then calls hooks.afterUpdates, where the
// game watches for a stuck car.
class DashboardDisplay : public Component {
 public:
  // Shared dashboard state that outlives scenes; the game's stuck-car watch uses it.
  static inline Static<bool> carStarts{false};
  static inline Static<float> time{0.0f};

  struct Hooks {
    std::function<void(DashboardDisplay&)> afterUpdates;
  };
  static inline Static<Hooks> hooks{};

  Handle<GameObject> restartBtn;
  Handle<Text> speedLabel;
  Handle<Text> gearLabel;
  Handle<GameObject> nitroControls;
  Handle<Slider> nitroGauge;  // 0 empty .. 1 a full tank
  SpeedUnit speedUnit = SpeedUnit::Kmh;
  // The car shown; when unset, the driving camera's car, else the current vehicle.
  Handle<VehicleController> vehicle;

  // The speed the dashboard shows, in its unit (unrounded).
  float displayedSpeed() const { return displayedSpeed_; }
  VehicleController* playerVehicle() const;

  void lateUpdate() override;
  void describe(Json& out) const override;

 private:
  float displayedSpeed_ = 0;
};

}  // namespace engine
