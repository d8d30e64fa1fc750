/*
 * Refreshes the on-screen gauges from one chosen car once per frame, after the updates. The
 * converted speed is kept unrounded for describe and the hook, while the label gets a whole
 * number.
 */
#include "platform/vehicle/DashboardDisplay.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

namespace {
constexpr float kMetresPerSecondToKmh = 3.6f;
constexpr float kMetresPerSecondToMph = 2.23693629f;

std::string gearName(int gear) { return gear < 0 ? "R" : std::to_string(gear); }
}  // namespace

// A chosen car that is inactive is not passed over for the next candidate; lateUpdate then skips
// the frame.
VehicleController* DashboardDisplay::playerVehicle() const {
  if (vehicle) return vehicle.get();
  if (DriveCamera::instance && DriveCamera::instance->playerVehicle) return DriveCamera::instance->playerVehicle.get();
  return VehicleController::instance.get();
}

void DashboardDisplay::lateUpdate() {
  VehicleController* car = playerVehicle();
  // Leaving here keeps the last displayedSpeed_, so describe goes on reporting it.
  if (!car || !car->gameObject().activeInHierarchy() || !speedLabel) return;
  const float perSecond = speedUnit == SpeedUnit::Kmh ? kMetresPerSecondToKmh : kMetresPerSecondToMph;
  displayedSpeed_ = car->speed() * perSecond;
  // Rounds to nearest: 10 m/s shows as 36 in km/h, or 22 (from 22.37) in mph.
  speedLabel->text = std::to_string(static_cast<int>(std::lround(displayedSpeed_)));
  if (gearLabel) gearLabel->text = gearName(car->gear());
  if (nitroControls && nitroControls->activeSelf() != car->nitroEnabled) nitroControls->setActive(car->nitroEnabled);
  if (nitroGauge) nitroGauge->setValue(car->nitroLeft());
  // Comes last so that the hook sees this frame's speed and labels.
  if (auto& hook = hooks->afterUpdates) hook(*this);
}

void DashboardDisplay::describe(Json& out) const {
  out["speed"] = displayedSpeed_;
  out["unit"] = speedUnit == SpeedUnit::Kmh ? "km/h" : "mph";
}

}  // namespace engine
