// Courses: reading a level file, building the thirty courses a "Game" load makes,
// and whole levels driven by the autopilot, headless, against real time (the
// budget: at least 500 times faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "Figures.h"
#include "app/App.h"
#include "app/CourseCommands.h"
#include "app/CourseTrial.h"
#include "app/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "scenes/course/Autopilot.h"
#include "scenes/course/CourseBuilder.h"
#include "scenes/course/CourseFile.h"

namespace {

using namespace game;

std::string fileText(int level) {
  std::stringstream text;
  text << std::ifstream(levelFilePath(level)).rdbuf();
  return text.str();
}

// Reading and checking one file; the game does this once per level and run.
void BM_ReadLevelFile(benchmark::State& state) {
  const std::string text = fileText(static_cast<int>(state.range(0)) - 1);
  for (auto _ : state) {
    CourseLoad load = parseCourse(text, "bench.json");
    if (!load) state.SkipWithError(load.error.c_str());
    benchmark::DoNotOptimize(load);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadLevelFile)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

// The course part of a "Game" load: the thirty courses built under their roots,
// all left off, from files already read.
void BM_BuildThirtyCourses(benchmark::State& state) {
  for (int i = 0; i < kLevelCount; ++i) benchmark::DoNotOptimize(loadLevelCourse(i));
  long objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::Engine>();
    state.ResumeTiming();
    for (int i = 0; i < kLevelCount; ++i) {
      engine::GameObject& root = engine->createObject("Level" + std::to_string(i + 1));
      const CourseLoad load = loadLevelCourse(i);
      buildCourse(*load.course, root);
    }
    state.PauseTiming();
    objects = static_cast<long>(engine->objects().size());
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildThirtyCourses)->Unit(benchmark::kMillisecond);

// Seconds of processor time this thread has used: on a shared machine the wall
// clock also counts the time other programs held the core.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void reportDrive(benchmark::State& state, double gameSeconds, double wallSeconds) {
  state.counters["gameSeconds"] = gameSeconds;
  state.counters["timesRealTime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}

// One level of the "Game" scene from start to finish, in a game of its own.
void BM_AutopilotCourse(benchmark::State& state) {
  double game = 0, wall = 0;
  for (auto _ : state) {
    TrialOptions options;
    options.level = static_cast<int>(state.range(0)) - 1;
    TrialReport run = driveLevel(options);
    if (!run.finished) state.SkipWithError(("not finished: " + run.summary()).c_str());
    game += run.gameSeconds;
    wall += run.wallSeconds;
  }
  reportDrive(state, game / state.iterations(), wall);
  state.counters["timesRealTime"] = game / wall;
}
BENCHMARK(BM_AutopilotCourse)->Arg(1)->Arg(10)->Arg(17)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every level in turn: the figure for the whole tour.
void BM_AutopilotEveryCourse(benchmark::State& state) {
  double game = 0, wall = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLevelCount; ++i) {
      TrialOptions options;
      options.level = i;
      TrialReport run = driveLevel(options);
      game += run.gameSeconds;
      wall += run.wallSeconds;
    }
  }
  state.counters["gameSeconds"] = game / state.iterations();
  state.counters["timesRealTime"] = game / wall;
}
BENCHMARK(BM_AutopilotEveryCourse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A folder of this process's own for a game's preferences, records and ghosts.
std::filesystem::path dataFolder() {
  return std::filesystem::temp_directory_path() / ("stuntway-course-bench-" + std::to_string(getpid()));
}

// The data folder emptied: a drive in it is a new player's, racing no ghost of an
// earlier drive (nor of another program's).
std::filesystem::path freshDataFolder() {
  const auto folder = dataFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// One level of the real "Game" scene (level controller, interface, sounds, all
// thirty courses) driven by the autopilot through the script driver until the
// finish trigger reports the completion. Each iteration is one drive from a
// new player's game with the scene already loaded, so only the drive is timed;
// the figures are the median over the drives (one slow drive on a busy machine
// does not move it) and the slowest drive.
void BM_AutopilotGameScene(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0)) - 1;
  const float limit = loadLevelCourse(level).course->timeLimit + 10;
  double game = 0;
  std::vector<double> timesReal, timesCpu;
  for (auto _ : state) {
    state.PauseTiming();
    Options options;
    options.headless = true;
    options.prefsPath = (freshDataFolder() / "prefs.json").string();
    auto app = std::make_unique<App>(options);
    std::ostringstream out, err;
    ScriptDriver driver(*app, out, err);
    addCourseCommands(driver, app->engine());
    driver.execute("frames 1");
    driver.execute("pref set selectedLevel int " + std::to_string(level));
    driver.execute("scene Game");
    driver.execute("autopilot on");
    engine::Engine& e = app->engine();
    const double start = e.clock().time;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = threadCpuSeconds();
    while (!e.log().contains("Selected level on trigger in level complete") && e.clock().time - start < limit) {
      driver.execute("frames 30");
    }
    const double cpu = threadCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    game = e.clock().time - start;
    timesReal.push_back(wall > 0 ? game / wall : 0);
    timesCpu.push_back(cpu > 0 ? game / cpu : 0);
    app.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dataFolder());
  state.counters["gameSeconds"] = game;
  state.counters["timesRealTime"] = bench::median(timesReal);
  state.counters["timesRealTimeCpu"] = bench::median(timesCpu);
  state.counters["slowestCpu"] = *std::min_element(timesCpu.begin(), timesCpu.end());
}
BENCHMARK(BM_AutopilotGameScene)->DenseRange(1, 30)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

namespace {

// A whole "Game" load as the player gets it (files already read once this run):
// the old scene goes, the new one with its thirty courses is built and wakes.
void BM_LoadGameScene(benchmark::State& state) {
  Options options;
  options.headless = true;
  options.prefsPath = "/tmp/stuntway-course-bench-prefs.json";
  std::remove(options.prefsPath.c_str());
  App app(options);
  std::ostringstream out, err;
  ScriptDriver driver(app, out, err);
  driver.execute("frames 1");
  driver.execute("scene Game");
  for (auto _ : state) driver.execute("scene Game");
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

}  // namespace
