#pragma once
// A course driven by the autopilot from start to finish in an engine of its own,
// headless: how a level is proven finishable (tests) and how fast a level runs
// (benchmarks). The course's triggers get small stand-ins for the game's
// components that keep score of what happened, and do to the car what the game's
// would (respawn at the last checkpoint, slow motion with its upright snap), so
// a level that passes here also plays in the game.
#include <string>

#include "platform/core/Math.h"
#include "platform/vehicle/CarBuilder.h"
#include "scenes/course/CourseFile.h"

namespace game {

struct TrialOptions {
  engine::CarDesign car;
  double frameTime = 1.0 / 60.0;
  float timeLimit = 0;  // game seconds; 0 takes the course's own
};

struct TrialReport {
  bool finished = false;
  double finishTime = 0;        // game seconds from the first frame
  double gameSeconds = 0;       // game seconds run
  long frames = 0;
  int falls = 0;                // the car entered a respawn volume
  int checkpoints = 0;          // checkpoint entries
  int slowMotionJumps = 0;      // slow-motion zone entries at 15 units/s or more
  float fastestSlowMotionEntry = 0;
  int fires = 0;                // fire volume entries
  int fireOuts = 0;             // extinguishing surface entries
  float topSpeed = 0;
  float worstOffset = 0;        // furthest the car strayed from the racing line
  engine::Vec3 lastPosition{};
  double wallSeconds = 0;       // real time the run took

  // "finished in 41.2 s, 0 falls, ..." for test messages and the benchmark.
  std::string summary() const;
};

// Needs no engine to exist; makes one, runs it and throws it away.
TrialReport driveCourse(const CourseFile& course, const TrialOptions& options = {});

// The speed at which a car entering a slow-motion zone sets off slow motion.
inline constexpr float kSlowMotionSpeed = 15;

}  // namespace game
