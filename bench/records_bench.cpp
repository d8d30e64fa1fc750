// The budgets of recording and proving runs: the recorder's cost per physics
// step, the size of a two-minute ghost and the time to verify one headless.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include "app/App.h"
#include "app/CourseCommands.h"
#include "app/RunVerifier.h"
#include "app/ScriptDriver.h"
#include "level/GhostRecorder.h"
#include "level/RunTimer.h"
#include "scenes/course/Autopilot.h"

namespace {

using game::App;
using game::Ghost;

constexpr int kTwoMinuteSteps = 120 * 50;
constexpr int kLastLevel = 29;  // the longest course, some 75 s for the autopilot

std::unique_ptr<App> headlessGame() {
  game::Options options;
  options.headless = true;
  options.prefsPath = "/tmp/stuntway-records-bench/prefs.json";
  std::filesystem::remove_all("/tmp/stuntway-records-bench");
  auto app = std::make_unique<App>(options);
  app->frame(App::kHeadlessFrameTime);
  return app;
}

// A real two-minute recording: the car waits 45 s on the start line of the last
// level, then the autopilot drives it to the finish. Every step from the load is
// recorded and replayed, the wait included.
Ghost twoMinuteRun() {
  auto app = headlessGame();
  std::ostringstream out, err;
  game::ScriptDriver driver(*app, out, err);
  game::addCourseCommands(driver, app->engine());
  driver.execute("pref set selectedLevel int " + std::to_string(kLastLevel));
  driver.execute("scene Game");
  driver.execute("seconds 45");
  driver.execute("autopilot on");
  for (int i = 0; i < 200 && !game::RunTimer::instance->finishStep(); ++i) driver.execute("seconds 0.5");
  return game::GhostRecorder::instance->recording();
}

// The recorder's work in one physics step, on a level with the car driving.
void BM_RecordStep(benchmark::State& state) {
  auto app = headlessGame();
  std::ostringstream out, err;
  game::ScriptDriver driver(*app, out, err);
  game::addCourseCommands(driver, app->engine());
  driver.execute("pref set selectedLevel int 1");
  driver.execute("scene Game");
  driver.execute("autopilot on");
  driver.execute("seconds 3");
  game::GhostRecorder& recorder = *game::GhostRecorder::instance;
  for (auto _ : state) recorder.fixedUpdate();
  state.counters["steps"] = static_cast<double>(recorder.recording().steps.size());
}
// A bounded count: each step is kept, as in a run.
BENCHMARK(BM_RecordStep)->Unit(benchmark::kMicrosecond)->Iterations(200000)->Repetitions(5)->ReportAggregatesOnly(true);

// Encoding a two-minute run; the counters give its size in KiB, for the real
// run and for a hard case: every control and the frame time change at every
// step, in a 144 Hz window, at 80 m/s over bumps and through turns.
void BM_GhostTwoMinutes(benchmark::State& state) {
  const Ghost real = twoMinuteRun();
  Ghost worst = real;
  worst.steps.resize(kTwoMinuteSteps);
  worst.frames.resize(120 * 144);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0, 1);
  engine::Vec3 at{0, 60, 0};
  float heading = 0;
  for (int i = 0; i < kTwoMinuteSteps; ++i) {
    auto& s = worst.steps[static_cast<size_t>(i)];
    const float t = i * 0.02f;
    heading += 0.02f * 40 * std::sin(t * 0.7f);  // degrees: weaving through bends
    const engine::Quat rotation = engine::Quat::euler(4 * std::sin(t * 3), heading, 3 * std::sin(t * 5));
    at = at + rotation * engine::Vec3{0, 0.05f * std::sin(t * 9), 1.6f};
    s.controls = {unit(random), unit(random), unit(random) * 2 - 1, unit(random), true, true};
    s.pose = game::GhostPose::quantise(at, rotation);
  }
  // A windowed game's frames: whole microseconds, a little different every time.
  for (auto& f : worst.frames) f.dt = std::round(1e6 / 144 + unit(random) * 300) / 1e6;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = game::encodeGhost(worst).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["worstKiB"] = bytes / 1024.0;
  state.counters["realKiB"] = game::encodeGhost(real).size() / 1024.0;
  state.counters["realSteps"] = static_cast<double>(real.steps.size());
}
BENCHMARK(BM_GhostTwoMinutes)->Unit(benchmark::kMillisecond);

// Replaying the two-minute run from a fresh start of its level, headless.
void BM_VerifyTwoMinuteRun(benchmark::State& state) {
  const Ghost run = twoMinuteRun();
  bool reproduced = false;
  for (auto _ : state) reproduced = game::verifyGhost(run).reproduced;
  state.counters["reproduced"] = reproduced;
  state.counters["recordedSeconds"] = run.steps.size() * 0.02;
}
BENCHMARK(BM_VerifyTwoMinuteRun)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
