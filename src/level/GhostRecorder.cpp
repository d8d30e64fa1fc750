/*
 * Keeps one Ghost in step with the level: awake() stores the starting conditions, each
 * fixedUpdate() adds a GhostStep and each update() a GhostFrame, until seal() closes the recording
 * and passes it on. Presses gather in pressed_ between frames and are cleared once stored. When a
 * replay ghost is set, its steps are looked up by the number of steps recorded so far and its
 * frames by frame_, and the outcome is recorded by the same code as a player's run.
 */
#include "level/GhostRecorder.h"

#include <array>

#include <nlohmann/json.hpp>

#include "level/RunTimer.h"
#include "level/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/files/JsonText.h"
#include "platform/files/RegularFile.h"
#include "progress/StoredKeys.h"
#include "progress/dataController.h"
#include "scenes/course/CourseFile.h"

namespace game {

using engine::VehicleController;

namespace {
// Null both when there is no car and when it is switched off, so callers need one test.
VehicleController* drivenCar() {
  VehicleController* car = VehicleController::instance.get();
  return car && car->gameObject().activeInHierarchy() ? car : nullptr;
}
}  // namespace

std::uint32_t courseChecksum(int levelIndex) {
  static std::array<std::optional<std::uint32_t>, kLevelCount> known;
  if (levelIndex < 0 || levelIndex >= kLevelCount) return 0;
  auto& slot = known[static_cast<size_t>(levelIndex)];
  if (!slot) {
    const engine::FileText read = engine::readRegularFile(levelFilePath(levelIndex), 16 * 1024 * 1024);
    nlohmann::json course = engine::parseJson(read.text).value;
    // What the car drives on, not what the course is called or how fast it should be driven:
    // new par times or a better description keep the player's ghosts.
    if (course.is_object()) {
      for (const char* words : {"name", "description", "par", "timeLimit"}) course.erase(words);
    }
    // dump() writes the parsed object with its keys sorted and no spacing, so reordering keys or
    // reindenting the course file leaves the checksum unchanged.
    slot = checksum(course.dump());
  }
  return *slot;
}

void GhostRecorder::notePressed(LevelButton button) {
  if (GhostRecorder* recorder = instance.get(); recorder && !recorder->replay.get()) {
    // Bits are joined: Pause (1) and Respawn (8) in one frame are stored as 9, and the same button
    // pressed twice counts once.
    recorder->pressed_ |= static_cast<std::uint8_t>(button);
  }
}

void GhostRecorder::awake() {
  instance = this;
  const engine::Clock& clock = engineOf(*this).clock();
  // The load frame's physics runs after this, on what the clock already holds.
  ghost_.fixedAccumulator = clock.fixedAccumulator;
  ghost_.loadTimeScale = clock.timeScale;
  auto& store = engine::prefs();
  // The level and car actually driven: a stored value out of range plays as level 1 and car 0.
  ghost_.level = playableLevel(store.getInt(keys::selectedLevel.name));
  ghost_.car = playableCar(store.getInt(keys::mySelectedCar.name));
  ghost_.courseChecksum = courseChecksum(ghost_.level);
}

void GhostRecorder::fixedUpdate() {
  if (sealed_) return;
  VehicleController* car = drivenCar();
  // A step is pushed below even without a car, so this size is the index of the current step and
  // the recording stays aligned with the replayed ghost.
  const std::size_t step = ghost_.steps.size();
  if (const Ghost* ghost = replay.get().get(); ghost && car && step < ghost->steps.size()) {
    const GhostControls& c = ghost->steps[step].controls;
    car->gasInput = c.gas;
    car->brakeInput = c.brake;
    car->steerInput = c.steer;
    car->nitroInput = c.nitro;
    car->engineRunning = c.engineRunning;
    if (engine::Rigidbody* body = car->body()) body->drag = c.drag;
  }
  GhostStep s;
  if (car) {
    if (ghost_.steps.empty()) {
      ghost_.accelerationStat = car->accelerationStat;
      ghost_.topSpeedStat = car->topSpeedStat;
    }
    const engine::Rigidbody* body = car->body();
    // Read back from the car after any replayed controls were written to it, so a replay records
    // what the car really takes.
    s.controls = {car->gasInput, car->brakeInput, car->steerInput, body ? body->drag : 0.0f, car->nitroInput, car->engineRunning};
    s.pose = GhostPose::quantise(car->transform().position(), car->transform().rotation());
  }
  ghost_.steps.push_back(s);
}

void GhostRecorder::replayButtons(std::uint8_t buttons) {
  gameManager* level = gameManager::instance.get();
  if (!buttons || !level) return;
  // notePressed() ignores presses during a replay, so the ghost's own bits enter the recording
  // here.
  pressed_ |= buttons;
  if (buttons & static_cast<std::uint8_t>(LevelButton::Pause)) level->pauseButton();
  if (buttons & static_cast<std::uint8_t>(LevelButton::Resume)) level->ResumeButton();
  if (buttons & static_cast<std::uint8_t>(LevelButton::SkipCutScene)) level->skipCutScene();
  if (buttons & static_cast<std::uint8_t>(LevelButton::Respawn)) level->RespawnCar();
}

void GhostRecorder::update() {
  if (sealed_) return;
  if (const Ghost* ghost = replay.get().get(); ghost && frame_ < ghost->frames.size()) replayButtons(ghost->frames[frame_].buttons);
  ++frame_;
  ghost_.frames.push_back({engineOf(*this).clock().frameSeconds, pressed_});
  pressed_ = 0;
}

void GhostRecorder::seal() {
  if (sealed_) return;
  const RunTimer* timer = RunTimer::instance.get();
  VehicleController* car = drivenCar();
  // Without a start step, a finish step or an active car nothing is sealed, and a later call can
  // still do it.
  if (!timer || !timer->startStep() || !timer->finishStep() || !car) return;
  sealed_ = true;
  ghost_.runStartStep = *timer->startStep();
  ghost_.finishStep = *timer->finishStep();
  ghost_.finishPosition = car->transform().position();
  ghost_.finishRotation = car->transform().rotation();
  // The finishing frame is part of the run: its presses were already made.
  ghost_.frames.push_back({engineOf(*this).clock().frameSeconds, pressed_});
  pressed_ = 0;
  if (auto& sealedHandler = onSealed.get()) sealedHandler(ghost_);
}

}  // namespace game
