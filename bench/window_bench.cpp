// The game in a window at 1280x720: frames per second while level 1 is being
// driven, and the peak memory of a windowed and of a headless run of level 1.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ScriptDriver.h"
#include "level/GhostCar.h"
#include "level/RunTimer.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "scenes/course/Autopilot.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Without a display the window is drawn by SDL's offscreen video driver.
void chooseVideoDriver() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "stuntway-window-bench-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A best run of level 1 in the data folder, so the next attempt races its ghost.
void recordBestRun(const fs::path& prefsPath) {
  game::Options options;
  options.headless = true;
  options.prefsPath = prefsPath.string();
  game::App app(options);
  app.frame(game::App::kHeadlessFrameTime);
  engine::prefs().setInt("selectedLevel", 0);
  app.engine().loadScene("Game");
  game::Autopilot::ensure(app.engine()).setDriving(true);
  for (int i = 0; i < 60 * 60 && !(game::RunTimer::instance && game::RunTimer::instance->finishStep()); ++i) {
    app.frame(game::App::kHeadlessFrameTime);
  }
}

// Level 1 in a window, frames timed one by one with the real frame time as dt;
// with the ghost of an earlier run driving alongside, or without.
void BM_WindowedLevel1Frames(benchmark::State& state, bool ghost) {
  chooseVideoDriver();
  ScratchDir dir;
  if (ghost) recordBestRun(dir.path / "prefs.json");
  game::Options options;
  options.headless = false;
  options.vsync = false;
  options.mute = true;
  options.adsFill = false;
  options.level = 1;
  options.prefsPath = (dir.path / "prefs.json").string();
  auto app = std::make_unique<game::App>(options);
  // The direct start of App::run: the loading scene wakes the stores, then the level.
  app->frame(game::App::kHeadlessFrameTime);
  engine::prefs().setInt("selectedLevel", 0);
  app->engine().loadScene("Game");
  try {
    engine::gl::Window::Options window;
    window.width = 1280;
    window.height = 720;
    window.vsync = false;
    app->engine().addSystem(std::make_unique<engine::RenderSystem>(window));
  } catch (const std::exception& e) {
    state.SkipWithError((std::string("no window: ") + e.what()).c_str());
    return;
  }
  std::ostringstream out, err;
  game::ScriptDriver driver(*app, out, err);
  driver.execute("seconds 0.5");
  driver.execute("click skipCutScene");
  game::Autopilot::ensure(app->engine()).setDriving(true);

  using Clock = std::chrono::steady_clock;
  constexpr double kMeasuredSeconds = 10;
  std::vector<double> frameTimes;
  for (auto _ : state) {
    frameTimes.clear();
    double dt = game::App::kHeadlessFrameTime;
    auto start = Clock::now(), last = start;
    while (std::chrono::duration<double>(last - start).count() < kMeasuredSeconds) {
      app->frame(dt);
      auto now = Clock::now();
      double spent = std::chrono::duration<double>(now - last).count();
      frameTimes.push_back(spent);
      dt = std::min(spent, game::App::kMaxFrameTime);
      last = now;
    }
  }
  std::vector<double> sorted = frameTimes;
  std::sort(sorted.begin(), sorted.end());
  double median = sorted[sorted.size() / 2];
  double slow = sorted[sorted.size() * 95 / 100];
  state.counters["median_fps"] = 1.0 / median;
  state.counters["p95_frame_ms"] = slow * 1000;
  state.counters["frames"] = static_cast<double>(frameTimes.size());
  if (1.0 / median < 60) state.SetLabel("below the 60 fps budget");
  state.counters["ghost"] = game::GhostCar::instance && game::GhostCar::instance->hasGhost();
  app.reset();
}
BENCHMARK_CAPTURE(BM_WindowedLevel1Frames, alone, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowedLevel1Frames, withGhost, true)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Runs the real binary over `script` and returns its peak resident set in MB
// (negative when it failed).
double childPeakMegabytes(const std::vector<std::string>& extra, const std::string& script, std::string& failure) {
  ScratchDir dir;
  fs::path scriptPath = dir.path / "script.txt";
  std::ofstream(scriptPath) << script;
  std::vector<std::string> args = {STUNTWAY_BINARY, "--level", "1", "--ads", "off", "--mute", "--no-vsync",
                                   "--prefs", (dir.path / "prefs.json").string(), "--script", scriptPath.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string errPath = (dir.path / "err.txt").string();
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    failure = "cannot start " + args[0];
    return -1;
  }
  // The child's own high-water mark, read while it runs: a spawned child's
  // ru_maxrss also counts the parent's memory it started as, so it is not used.
  std::string statusPath = "/proc/" + std::to_string(pid) + "/status";
  double peakKb = 0;
  int status = 0;
  for (;;) {
    std::ifstream proc(statusPath);
    for (std::string line; std::getline(proc, line);)
      if (line.rfind("VmHWM:", 0) == 0) peakKb = std::max(peakKb, std::stod(line.substr(6)));
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    usleep(2000);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::stringstream s;
    s << std::ifstream(errPath).rdbuf();
    failure = "the run failed: " + s.str();
    return -1;
  }
  return peakKb / 1024.0;
}

// Level 1: the cut scene skipped, then ten seconds of the autopilot driving.
constexpr const char* kDriveLevel1 =
    "seconds 0.5\n"
    "click skipCutScene\n"
    "autopilot on\n"
    "frames 600\n";

void BM_PeakMemoryLevel1(benchmark::State& state, bool windowed) {
  chooseVideoDriver();
  double peak = 0;
  std::string failure;
  for (auto _ : state) {
    peak = childPeakMegabytes(windowed ? std::vector<std::string>{} : std::vector<std::string>{"--headless"},
                              kDriveLevel1, failure);
  }
  if (peak < 0) {
    state.SkipWithError(failure.c_str());
    return;
  }
  state.counters["peak_MB"] = peak;
  state.counters["budget_MB"] = windowed ? 200 : 64;
  if (peak >= (windowed ? 200 : 64)) state.SetLabel("over budget");
}
BENCHMARK_CAPTURE(BM_PeakMemoryLevel1, windowed, true)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemoryLevel1, headless, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
