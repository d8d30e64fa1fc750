/*
 * Counts physics steps from the level's start and notes the step at which the car moves off and
 * the one at which it finishes. The time is the difference between the two, and finishing also
 * seals the ghost recording.
 */
#include "level/RunTimer.h"

#include <cmath>
#include <cstdio>

#include "level/GhostRecorder.h"
#include "level/gameManager.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

namespace {
constexpr double kStepSeconds = 0.02;  // the physics step
// Settling onto the start line is not moving off: the car must be driven, or roll faster than this.
constexpr float kMovingSpeed = 1.0f;

bool carMovesOff() {
  const engine::VehicleController* car = engine::VehicleController::instance.get();
  const gameManager* level = gameManager::instance.get();
  if (!car || !car->gameObject().activeInHierarchy() || (level && !level->enableControls)) return false;
  return car->gasInput > 0 || car->brakeInput > 0 || car->nitroInput || car->speed() > kMovingSpeed;
}
}  // namespace

std::string formatRunTime(double seconds) {
  // Rounding comes before the split, so 59.999 gives 6000 hundredths and reads 1:00.00, not
  // 0:60.00.
  const long hundredths = std::lround(std::max(0.0, seconds) * 100);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  return text;
}

void RunTimer::awake() { instance = this; }

double RunTimer::seconds() const {
  if (!start_) return 0;
  // While running, the current step stands in for the finish: 2060 steps after the start give 41.2
  // seconds.
  return (finish_.value_or(steps_) - *start_) * kStepSeconds;
}

void RunTimer::fixedUpdate() {
  // Tested before the count goes up, so the step that sees the car move is part of the run.
  if (!start_ && carMovesOff()) start_ = steps_;
  ++steps_;
}

void RunTimer::finish() {
  if (!start_ || finish_) return;
  finish_ = steps_;
  if (GhostRecorder* recorder = GhostRecorder::instance.get()) recorder->seal();
}

void RunTimer::update() {
  if (text) text->text = formatRunTime(seconds());
}

void RunTimer::describe(engine::Json& out) const {
  out["runTime"] = seconds();
  out["running"] = running();
  out["finished"] = finish_.has_value();
}

}  // namespace game
