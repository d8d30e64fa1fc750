// The game in a window at 1280x720: frames per second in the menu and while levels are
// driven, the wait for the first drawn frame, and the peak memory of windowed and
// headless runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Figures.h"
#include "app/App.h"
#include "app/ScriptDriver.h"
#include "level/GhostCar.h"
#include "level/RunTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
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

// A windowed game at 1280x720 with vsync off, the way App::run opens it.
std::unique_ptr<game::App> windowedApp(const ScratchDir& dir, std::optional<int> level) {
  game::Options options;
  options.headless = false;
  options.vsync = false;
  options.mute = true;
  options.adsFill = false;
  options.level = level;
  options.prefsPath = (dir.path / "prefs.json").string();
  auto app = std::make_unique<game::App>(options);
  if (level) {
    // The direct start of App::run: the loading scene wakes the stores, then the level.
    app->frame(game::App::kHeadlessFrameTime);
    engine::prefs().setInt("selectedLevel", *level - 1);
    app->engine().loadScene("Game");
  }
  if (!app->openWindow()) return nullptr;
  return app;
}

// Frames timed one by one with the real frame time as dt: a level being driven by the
// autopilot (level > 0; with the ghost of an earlier best run alongside when ghost is 1)
// or the main menu's showroom (level 0). The UI counter is the overlay's fill: pixels
// its quads cover per frame.
void BM_WindowedFrames(benchmark::State& state) {
  chooseVideoDriver();
  ScratchDir dir;
  const int level = static_cast<int>(state.range(0));
  if (state.range(1) != 0) recordBestRun(dir.path / "prefs.json");
  auto app = windowedApp(dir, level > 0 ? std::optional<int>(level) : std::nullopt);
  if (!app) {
    state.SkipWithError("no window");
    return;
  }
  std::ostringstream out, err;
  game::ScriptDriver driver(*app, out, err);
  if (level > 0) {
    driver.execute("seconds 0.5");
    driver.execute("click skipCutScene");
    game::Autopilot::ensure(app->engine()).setDriving(true);
  } else {
    driver.execute("seconds 2");  // past the loading screen
  }
  engine::RenderSystem& render = *engine::RenderSystem::current();

  using Clock = std::chrono::steady_clock;
  constexpr double kMeasuredSeconds = 6;
  std::vector<double> frameTimes;
  double uiPixels = 0;
  for (auto _ : state) {
    frameTimes.clear();
    uiPixels = 0;
    double dt = game::App::kHeadlessFrameTime;
    auto start = Clock::now(), last = start;
    while (std::chrono::duration<double>(last - start).count() < kMeasuredSeconds) {
      app->frame(dt);
      uiPixels += render.lastFrameUiPixels();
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
  const double budget = level > 0 ? 60 : 300;
  state.counters["median_fps"] = 1.0 / median;
  state.counters["p95_frame_ms"] = slow * 1000;
  state.counters["frames"] = static_cast<double>(frameTimes.size());
  state.counters["ui_pixels_per_frame"] = uiPixels / static_cast<double>(frameTimes.size());
  state.counters["ghost"] = game::GhostCar::instance && game::GhostCar::instance->hasGhost();
  if (1.0 / median < budget) state.SetLabel("below the " + std::to_string(static_cast<int>(budget)) + " fps budget");
  app.reset();
}
BENCHMARK(BM_WindowedFrames)
    ->ArgNames({"level", "ghost"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({30, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The level strip open in the menu: the frames in which a card's picture is made
// (its course built and drawn), then the strip's frame rate once the cards in view
// have their pictures.
void BM_LevelStripFrames(benchmark::State& state) {
  chooseVideoDriver();
  ScratchDir dir;
  auto app = windowedApp(dir, std::nullopt);
  if (!app) {
    state.SkipWithError("no window");
    return;
  }
  std::ostringstream out, err;
  game::ScriptDriver driver(*app, out, err);
  driver.execute("seconds 2");  // past the loading screen
  driver.execute("click SelectButton");
  engine::RenderSystem& render = *engine::RenderSystem::current();

  using Clock = std::chrono::steady_clock;
  std::vector<double> pictureFrames, frames;
  // Runs frames for `seconds`, sorting their times by whether a picture was made.
  auto run = [&](double seconds, bool sortPictures) {
    double dt = game::App::kHeadlessFrameTime;
    auto start = Clock::now(), last = start;
    while (std::chrono::duration<double>(last - start).count() < seconds) {
      const std::size_t before = render.pictureCount();
      app->frame(dt);
      auto now = Clock::now();
      double spent = std::chrono::duration<double>(now - last).count();
      if (sortPictures && render.pictureCount() > before) pictureFrames.push_back(spent);
      else frames.push_back(spent);
      dt = std::min(spent, game::App::kMaxFrameTime);
      last = now;
    }
  };
  for (auto _ : state) {
    // Scrolled to the end and back, so every card is pictured once on the way.
    for (const char* click : {"Increment", "Increment", "Increment", "Increment", "Increment", "Decrement", "Decrement"}) {
      driver.execute(std::string("click ") + click);
      run(0.6, true);
    }
    frames.clear();
    run(6, false);
  }
  state.counters["picture_frame_ms"] = bench::median(pictureFrames) * 1000;
  state.counters["pictures_made"] = static_cast<double>(pictureFrames.size());
  state.counters["pictures_kept"] = static_cast<double>(render.pictureCount());
  const double fps = 1.0 / bench::median(frames);
  state.counters["median_fps"] = fps;
  if (fps < 300) state.SetLabel("below the 300 fps budget");
  app.reset();
}
BENCHMARK(BM_LevelStripFrames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// From starting the program to its first frame shown in a window, as a player waits for
// it: the real binary is started and the clock stops when it logs that frame. Each
// repetition is a fresh process, so nothing is warm but the system's file cache.
void BM_StartToFirstFrame(benchmark::State& state) {
  chooseVideoDriver();
  using Clock = std::chrono::steady_clock;
  std::vector<double> waits;
  for (auto _ : state) {
    ScratchDir dir;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    std::string prefs = (dir.path / "prefs.json").string();
    std::vector<std::string> args = {STUNTWAY_BINARY, "--ads", "off", "--mute", "--log-level", "debug", "--prefs", prefs};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    auto start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
      close(pipeFds[0]);
      state.SkipWithError("cannot start the game");
      return;
    }
    std::string seen;
    char chunk[512];
    bool shown = false;
    for (ssize_t n; !shown && (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
      seen.append(chunk, static_cast<std::size_t>(n));
      shown = seen.find("render: first frame shown") != std::string::npos;
    }
    double wait = std::chrono::duration<double>(Clock::now() - start).count();
    kill(pid, SIGTERM);
    close(pipeFds[0]);
    waitpid(pid, nullptr, 0);
    if (!shown) {
      state.SkipWithError(("no window: " + seen).c_str());
      return;
    }
    state.SetIterationTime(wait);
    waits.push_back(wait);
  }
  const double medianWait = bench::median(waits);
  state.counters["median_s"] = medianWait;
  state.counters["budget_s"] = 0.15;
  if (medianWait >= 0.15) state.SetLabel("over budget");
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs the real binary over `script` and returns its peak resident set in MiB
// (negative when it failed); `answers` gets what the script printed.
double childPeakMegabytes(const std::vector<std::string>& extra, const std::string& script, std::string& failure,
                          std::string& answers) {
  ScratchDir dir;
  fs::path scriptPath = dir.path / "script.txt";
  std::ofstream(scriptPath) << script;
  std::vector<std::string> args = {STUNTWAY_BINARY, "--ads", "off", "--mute", "--no-vsync",
                                   "--prefs", (dir.path / "prefs.json").string(), "--script", scriptPath.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string outPath = (dir.path / "out.txt").string();
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
  std::stringstream out;
  out << std::ifstream(outPath).rdbuf();
  answers = out.str();
  return peakKb / 1024.0;
}

// The areas of the last level's memory, as the game's "memory" command reports them
// (MiB): where the resident memory lies, and what the sound clips and GL objects hold.
void reportMemoryAreas(benchmark::State& state, const std::string& answers) {
  const auto line = answers.rfind("{\"memory\"");
  if (line == std::string::npos) return;
  const engine::Json memory = engine::Json::parse(answers.substr(line, answers.find('\n', line) - line))["memory"];
  for (const auto& [area, mebibytes] : memory.items())
    if (area != "peak") state.counters[area + "_MiB"] = mebibytes.get<double>();
}

// The menu for three seconds, then every level for three seconds with the autopilot
// driving: one process sees them all, so its peak is the largest of any of them. At the
// end it says where the memory lies.
std::string tourOfEveryLevel() {
  std::string script = "seconds 3\n";
  for (int level = 0; level < 30; ++level)
    script += "pref set selectedLevel int " + std::to_string(level) + "\nscene Game\nautopilot on\nseconds 3\n";
  return script + "memory\n";
}

void BM_PeakMemoryEveryLevel(benchmark::State& state, bool windowed) {
  chooseVideoDriver();
  double peak = 0;
  std::string failure, answers;
  for (auto _ : state) {
    peak = childPeakMegabytes(windowed ? std::vector<std::string>{} : std::vector<std::string>{"--headless"},
                              tourOfEveryLevel(), failure, answers);
  }
  if (peak < 0) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const double budget = windowed ? 110 : 32;
  state.counters["peak_MiB"] = peak;
  state.counters["budget_MiB"] = budget;
  reportMemoryAreas(state, answers);
  if (peak >= budget) state.SetLabel("over budget");
}
BENCHMARK_CAPTURE(BM_PeakMemoryEveryLevel, windowed, true)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemoryEveryLevel, headless, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
