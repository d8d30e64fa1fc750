#pragma once
// A recorded run, as ghosts/NN.ghost keeps it: what the run was driven on (course
// checksum, car, upgrades), every frame's length and the level buttons pressed in
// it, and at every physics step the controls the car took and its pose. The pose
// is quantised (millimetres, a compressed quaternion); the controls are exact,
// because replaying them is what proves the run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace game {

// Level buttons that change how a run unfolds, replayed at the frame they were pressed in.
enum class LevelButton : std::uint8_t { Pause = 1, Resume = 2, SkipCutScene = 4, Respawn = 8 };

struct GhostFrame {
  double dt = 0;             // unscaled frame time, exactly as the game loop gave it
  std::uint8_t buttons = 0;  // LevelButton bits
};

// What the car takes at a physics step: its pedals and steering, and the body's
// drag, which the game raises while neither pedal is held.
struct GhostControls {
  float gas = 0, brake = 0, steer = 0;
  float drag = 0;
  bool nitro = false;
  bool engineRunning = true;
  bool operator==(const GhostControls&) const = default;
};

// A pose as stored: position in millimetres, rotation as the three smallest
// components of the unit quaternion (scaled to ±32767) and the index of the dropped one.
struct GhostPose {
  std::int32_t x = 0, y = 0, z = 0;
  std::int16_t q[3] = {0, 0, 0};
  std::uint8_t dropped = 3;
  bool operator==(const GhostPose&) const = default;

  static GhostPose quantise(engine::Vec3 position, engine::Quat rotation);
  engine::Vec3 position() const;
  engine::Quat rotation() const;
};

struct GhostStep {
  GhostControls controls;
  GhostPose pose;  // at the start of the step
};

struct Ghost {
  static constexpr std::uint16_t kFormat = 1;
  int level = 0;  // 0..29
  int car = 0;    // 0..2
  float accelerationStat = 0, topSpeedStat = 0;
  std::uint32_t courseChecksum = 0;
  double fixedAccumulator = 0;  // the physics clock's remainder when the level loaded
  float loadTimeScale = 1;      // the time scale the load frame ran at (0 after a restart from the pause panel)
  std::uint32_t runStartStep = 0;  // the step the run timer started at
  std::uint32_t finishStep = 0;    // the step after which the car was in the finish
  engine::Vec3 finishPosition;     // exact, after the finishing step
  engine::Quat finishRotation;
  std::vector<GhostFrame> frames;
  std::vector<GhostStep> steps;

  double runTime() const;  // seconds of run time: (finishStep - runStartStep) steps
};

std::string encodeGhost(const Ghost& ghost);
// A decoded ghost, or what is wrong with the bytes ("truncated in step 1204",
// "payload checksum 1a2b3c4d, expected 5e6f7a8b", "format 7 is newer than 1").
struct GhostDecode {
  std::optional<Ghost> ghost;
  std::string problem;
};
GhostDecode decodeGhost(std::string_view bytes);

// FNV-1a: the course file's and the payload's fingerprint.
std::uint32_t checksum(std::string_view bytes);

}  // namespace game
