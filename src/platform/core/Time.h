#pragma once
#include <cstdint>

namespace engine {

struct Clock {
  float timeScale = 1.0f;
  double time = 0;  // game time: scaled seconds since start
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double frameSeconds = 0;  // this frame's length exactly as the loop gave it
  double realtimeSinceStartup = 0;
  float fixedDeltaTime = 0.02f;
  double fixedAccumulator = 0;
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = -1;
};

// The current engine's clock, as game code reads it.
class Time {
 public:
  static float timeScale();
  static void setTimeScale(float scale);
  static double time();
  // Inside fixedUpdate this is the fixed step, as game code expects.
  static float deltaTime();
  static float unscaledDeltaTime();
  static double realtimeSinceStartup();
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float step);
  static std::uint64_t frameCount();
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
};

}  // namespace engine
