// The budgets of a running game, headless: a "Game" frame with the car driving,
// and loading each of the two big scenes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "app/App.h"
#include "app/CourseCommands.h"
#include "app/ScriptDriver.h"
#include "scenes/course/Autopilot.h"

namespace {

using game::App;

std::unique_ptr<App> headlessGame() {
  game::Options options;
  options.headless = true;
  options.prefsPath = "/tmp/stuntway-game-bench-prefs.json";
  std::remove(options.prefsPath.c_str());
  auto app = std::make_unique<App>(options);
  app->frame(App::kHeadlessFrameTime);
  return app;
}

// One frame of level 1 with the autopilot at speed: logic, physics, hooks, sound.
void BM_GameFrameDriving(benchmark::State& state) {
  auto app = headlessGame();
  std::ostringstream out, err;
  game::ScriptDriver driver(*app, out, err);
  game::addCourseCommands(driver, app->engine());
  driver.execute("pref set selectedLevel int 1");  // level 2: no fly-over
  driver.execute("scene Game");
  driver.execute("autopilot on");
  driver.execute("seconds 3");
  int frames = 0;
  for (auto _ : state) {
    app->frame(App::kHeadlessFrameTime);
    // Keep measuring a car that drives: start the level again before it ends.
    if (++frames == 600) {
      state.PauseTiming();
      driver.execute("scene Game");
      driver.execute("seconds 3");
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_GameFrameDriving)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadScene(benchmark::State& state, const char* scene) {
  auto app = headlessGame();
  engine::Engine& e = app->engine();
  for (auto _ : state) {
    e.loadScene(scene);
    e.frame(App::kHeadlessFrameTime);  // the load takes effect at the start of this frame
  }
}
BENCHMARK_CAPTURE(BM_LoadScene, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, Game, "Game")->Unit(benchmark::kMillisecond);

}  // namespace
