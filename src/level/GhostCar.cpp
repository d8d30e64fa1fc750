/*
 * Drives a stored ghost beside the player and works out the live gap between them. The ghost is
 * loaded once, checked against the level and course the recorder reports, and measured along the
 * racing line. Each update places it by the steps counted since the player's own start, then looks
 * up when the ghost reached the player's point. Without a racing line the ghost still drives, but
 * no gap is worked out.
 */
#include "level/GhostCar.h"

#include <algorithm>
#include <cstdio>

#include "level/GhostRecorder.h"
#include "level/RunTimer.h"
#include "platform/core/Engine.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/RecordsBook.h"
#include "scenes/course/RacingLine.h"

namespace game {

namespace {
constexpr double kStepSeconds = 0.02;

// Only the children's meshes are switched; the object itself is left as it is, so show() can bring
// the car back.
void setVisible(engine::GameObject& root, bool visible) {
  for (engine::Transform* child : root.transform().children()) {
    if (auto* mesh = child->gameObject().getComponent<engine::MeshRenderer>()) mesh->setEnabled(visible);
  }
}
}  // namespace

void GhostCar::awake() { instance = this; }

void GhostCar::start() {
  // The line must be known before show(), because load() measures the ghost against it only once.
  if (RacingLine* line = engineOf(*this).findObjectOfType<RacingLine>()) line_ = line;
  show(RecordsBook::current().ghostShown() && !GhostRecorder::replay.get());
}

bool GhostCar::load() {
  // One attempt per object, whether it succeeds or not: later calls return the first outcome.
  if (triedLoading_) return ghost_.has_value();
  triedLoading_ = true;
  const GhostRecorder* recorder = GhostRecorder::instance.get();
  if (!recorder) return false;
  const Ghost& now = recorder->recording();
  RecordsBook& book = RecordsBook::current();
  const auto bytes = book.ghostBytes(now.level);
  if (!bytes) return false;
  GhostDecode decoded = decodeGhost(*bytes);
  std::string problem = decoded.problem;
  if (decoded.ghost && decoded.ghost->level != now.level) {
    problem = "a ghost of level " + std::to_string(decoded.ghost->level + 1);
  } else if (decoded.ghost && decoded.ghost->courseChecksum != now.courseChecksum) {
    problem = "driven on another version of the course";
  } else if (decoded.ghost && decoded.ghost->steps.empty()) {
    problem = "holds no steps";
  }
  if (!problem.empty()) {
    book.rejectGhost(now.level, problem);
    return false;
  }
  ghost_ = std::move(decoded.ghost);
  if (RacingLine* line = line_.get()) measureProgress(*line);
  return true;
}

// Each entry is a running maximum, so furthest_ stays sorted even where the ghost slid back, as
// the binary search in updateGap() needs. After the first point only segments near the last match
// are searched, which keeps a course passing close to itself from matching a distant stretch.
void GhostCar::measureProgress(const RacingLine& line) {
  furthest_.clear();
  float furthest = 0;
  int segment = -1;
  for (std::uint32_t s = ghost_->runStartStep; s < ghost_->steps.size() && s <= ghost_->finishStep; ++s) {
    const engine::Vec3 local = line.transform().inverseTransformPoint(ghost_->steps[s].pose.position());
    const RacingLine::Place place = segment < 0 ? line.nearest(local) : line.nearest(local, segment - 1, segment + 4);
    segment = place.segment;
    furthest = std::max(furthest, place.along);
    furthest_.push_back(furthest);
  }
}

void GhostCar::show(bool shown) {
  // Switched on in the middle of a level that began without it: it joins at once.
  if (shown) load();
  shown_ = shown && ghost_.has_value();
  setVisible(gameObject(), shown_);
  if (gapText) gapText->gameObject().setActive(shown_);
}

// A step of 10.25 mixes steps 10 and 11 at 0.25. At the last step both indexes are equal and the
// ghost rests there. The list must not be empty, which load() ensures.
void GhostCar::placeAt(double step) {
  const auto& steps = ghost_->steps;
  const double last = std::min<double>(ghost_->finishStep, steps.size() - 1);
  step = std::clamp(step, 0.0, last);
  const auto i = static_cast<std::size_t>(step);
  const std::size_t j = std::min(i + 1, static_cast<std::size_t>(last));
  const float t = static_cast<float>(step - static_cast<double>(i));
  const GhostPose& a = steps[i].pose;
  const GhostPose& b = steps[j].pose;
  transform().setPositionAndRotation(engine::lerp(a.position(), b.position(), t), engine::slerp(a.rotation(), b.rotation(), t));
}

void GhostCar::updateGap(const RacingLine& line) {
  const RunTimer* timer = RunTimer::instance.get();
  const engine::VehicleController* car = engine::VehicleController::instance.get();
  if (!timer || !timer->running() || !car || furthest_.empty()) return;
  const engine::Vec3 local = line.transform().inverseTransformPoint(car->transform().position());
  const RacingLine::Place place = playerSegment_ < 0 ? line.nearest(local) : line.nearest(local, playerSegment_ - 1, playerSegment_ + 4);
  playerSegment_ = place.segment;
  // Finds the first ghost step that got at least this far. At entry 400 the ghost had taken 8.00
  // s, so a player there at 8.42 s is at +0.42.
  const auto reached = std::lower_bound(furthest_.begin(), furthest_.end(), place.along);
  const double ghostSeconds = static_cast<double>(reached - furthest_.begin()) * kStepSeconds;
  gap_ = timer->seconds() - ghostSeconds;
  if (gapText) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%.2f", *gap_ < 0 ? "-" : "+", std::abs(*gap_));
    gapText->text = text;
    gapText->color = *gap_ <= 0 ? engine::Color::rgb(120, 230, 120) : engine::Color::rgb(255, 120, 100);
  }
}

void GhostCar::update() {
  if (!shown_) return;
  const RunTimer* timer = RunTimer::instance.get();
  double step = ghost_->runStartStep;
  if (timer && timer->startStep()) {
    const engine::Clock& clock = engineOf(*this).clock();
    // Between physics steps the ghost moves on by the part of a step already elapsed.
    const double between = timer->running() ? clock.fixedAccumulator / clock.fixedDeltaTime : 0.0;
    // With the ghost's start at step 120, the player's at 100 and the timer at 350, the ghost
    // stands at 370. A finish step replaces the running count, so the ghost then stops too.
    step += (timer->finishStep().value_or(timer->steps()) - *timer->startStep()) + between;
  }
  placeAt(step);
  if (RacingLine* line = line_.get()) updateGap(*line);
}

void GhostCar::describe(engine::Json& out) const {
  out["ghost"] = ghost_.has_value();
  if (gap_) out["gap"] = *gap_;
}

}  // namespace game
