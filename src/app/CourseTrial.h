#pragma once
// A level of the real "Game" scene driven by the autopilot from the start to the
// finish, headless, in a game of its own: how a level is proven finishable with
// every car (tests), how fast a level runs (benchmarks) and how hard it is for a
// clumsy driver (the novice's runs). Nothing of the game is restated here: the
// report is what the game itself did, read from its log, its clock and its cars.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "scenes/course/Autopilot.h"

namespace game {

struct TrialOptions {
  int level = 0;  // level index 0..29
  int car = 0;    // car index 0..2
  // The car's figures as the showroom's upgrades would leave them; unset: what
  // a first run of the game has.
  struct Figures {
    float acceleration, topSpeed;
  };
  std::optional<Figures> carFigures;
  Autopilot::Style style;  // how well the autopilot drives
  double frameTime = 1.0 / 60.0;
  // Game seconds of driving allowed, counted from when the level hands over the
  // controls (after any opening fly-over); 0 takes the course's own limit.
  float timeLimit = 0;
};

struct TrialReport {
  bool finished = false;
  double finishTime = 0;    // game seconds of driving to the finish
  double drivingSeconds = 0;  // game seconds of driving run
  double gameSeconds = 0;   // game seconds run in all, fly-over included
  long frames = 0;
  int falls = 0;            // the car entered a respawn volume
  int restarts = 0;         // ... before any checkpoint, so the level started over
  int checkpoints = 0;      // checkpoint entries
  int slowMotionJumps = 0;  // times the game went into slow motion
  bool caughtFire = false;  // the car was set on fire
  bool fireWentOut = false; // and put out again
  int engineErrors = 0;
  float topSpeed = 0;
  float worstOffset = 0;    // furthest the car strayed from the racing line on its wheels
  engine::Vec3 lastPosition{};
  double wallSeconds = 0;   // real time the run took

  // "finished in 41.2 s, 0 falls, ..." for test messages and the benchmark.
  std::string summary() const;
};

TrialReport driveLevel(const TrialOptions& options);

}  // namespace game
