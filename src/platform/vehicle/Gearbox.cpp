#include "platform/vehicle/Gearbox.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
// Each gear's top speed as a share of the car's, and the pull it gives.
constexpr std::array<float, Gearbox::kForwardGears> kGearTopShare{0.24f, 0.42f, 0.6f, 0.8f, 1.04f};
constexpr std::array<float, Gearbox::kForwardGears> kGearPull{1.0f, 0.86f, 0.74f, 0.64f, 0.56f};
constexpr float kReverseTop = 11;
constexpr float kUpshiftRpm = 6400;
constexpr float kDownshiftShare = 0.78f;  // of the lower gear's top speed
constexpr float kMinSecondsBetweenShifts = 0.4f;
}  // namespace

float Gearbox::gearTop(int gear, float topSpeed) const {
  if (gear < 1) return kReverseTop;
  return kGearTopShare[static_cast<size_t>(gear - 1)] * topSpeed;
}

float Gearbox::pull() const { return gear_ < 1 ? kGearPull[0] : kGearPull[static_cast<size_t>(gear_ - 1)]; }

void Gearbox::update(float forwardSpeed, float topSpeed, float throttle, bool reversing, bool engineRunning, float dt) {
  shifted_ = false;
  sinceShift_ += dt;
  const float speed = std::fabs(forwardSpeed);
  if (reversing != (gear_ == -1)) {
    gear_ = reversing ? -1 : 1;
    shifted_ = true;
    sinceShift_ = 0;
  } else if (gear_ >= 1 && sinceShift_ >= kMinSecondsBetweenShifts) {
    const float rpmHere = kIdleRpm + (kRedlineRpm - kIdleRpm) * speed / gearTop(gear_, topSpeed);
    if (gear_ < kForwardGears && rpmHere > kUpshiftRpm) {
      ++gear_;
      shifted_ = true;
    } else if (gear_ > 1 && speed < gearTop(gear_ - 1, topSpeed) * kDownshiftShare) {
      --gear_;
      shifted_ = true;
    }
    if (shifted_) sinceShift_ = 0;
  }
  if (!engineRunning) {
    rpm_ = 0;
    return;
  }
  // Off the throttle the engine follows the wheels; on it, it revs a little above them.
  const float wheelRpm = kIdleRpm + (kRedlineRpm - kIdleRpm) * std::min(1.0f, speed / gearTop(gear_, topSpeed));
  const float target = std::min(kRedlineRpm, wheelRpm + throttle * 600.0f);
  rpm_ += (target - rpm_) * std::min(1.0f, dt * 8.0f);
  rpm_ = std::clamp(rpm_, kIdleRpm, kRedlineRpm);
}

}  // namespace engine
