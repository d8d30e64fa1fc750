#include "vehicle/StuckDetection.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

using engine::DashboardDisplay;

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;

// How fast the car goes over the ground, in km/h. A car put down on the start
// line bounces on its springs at up to 3 km/h straight up and down; that is not
// the car starting, so only the speed along the ground counts.
float groundSpeedKmh(const DashboardDisplay& dashboard) {
  const engine::VehicleController* car = dashboard.playerVehicle();
  const engine::Rigidbody* body = car ? car->body() : nullptr;
  if (!body) return dashboard.displayedSpeed();
  engine::Vec3 velocity = body->velocity();
  velocity.y = 0;
  return velocity.length() * kMetresPerSecondToKmh;
}

void showRestart(DashboardDisplay& dashboard, bool shown) {
  if (dashboard.restartBtn) dashboard.restartBtn->setActive(shown);
}

void watchForStuckCar(DashboardDisplay& dashboard) {
  if (dashboard.speedUnit == engine::SpeedUnit::Mph) {
    DashboardDisplay::time = 0.0f;
    showRestart(dashboard, false);
    return;
  }
  const float kmh = groundSpeedKmh(dashboard);
  if (kmh < kStillBelowKmh || kmh > kFlungAboveKmh) {
    DashboardDisplay::time += 1.0f;
    showRestart(dashboard, DashboardDisplay::time >= kStuckFrames && DashboardDisplay::carStarts);
  } else {
    DashboardDisplay::time = 0.0f;
    DashboardDisplay::carStarts = true;
    showRestart(dashboard, false);
  }
}

}  // namespace

void installStuckDetection() { DashboardDisplay::hooks->afterUpdates = watchForStuckCar; }

}  // namespace game
