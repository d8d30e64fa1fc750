// The engine's own costs: a frame of many updating components, and the time
// from process start to the first frame of the loading scene.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"

// Handed to posix_spawn below, so the started game gets the same environment as this process.
extern char** environ;

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void update() override { angle += 0.5f; }
};

void BM_FrameOf10000Updates(benchmark::State& state) {
  engine::Engine e;
  // 100 groups of 100 children make the 10000 spinners that the counter below divides by.
  e.registerScene("Bench", [](engine::Engine& en) {
    for (int i = 0; i < 100; ++i) {
      auto& parent = en.createObject("group");
      for (int j = 0; j < 100; ++j) en.createObject("spinner", &parent).addComponent<Spinner>();
    }
  });
  e.loadScene("Bench");
  // The requested scene is built in this frame, outside the timed loop, so the loop measures
  // updates alone.
  e.frame(1.0 / 60);
  for (auto _ : state) e.frame(1.0 / 60);
  // Rate and invert together give elapsed time / (iterations * 10000), in seconds: a frame of 100
  // us comes out as 1e-8, that is 10 ns per update.
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10000Updates)->Unit(benchmark::kMicrosecond);

void BM_ProcessStartToFirstLoadingFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("stuntway-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto script = dir / "first-frame.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before a child reads it.
  std::ofstream(script) << "frames 1\n";
  std::string prefs = (dir / "prefs.json").string();
  std::string scriptPath = script.string();
  for (auto _ : state) {
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(STUNTWAY_BINARY), const_cast<char*>("--headless"), const_cast<char*>("--script"), scriptPath.data(),
                    const_cast<char*>("--prefs"), prefs.data(), nullptr};
    posix_spawn(&pid, STUNTWAY_BINARY, nullptr, nullptr, argv, environ);
    int status = 0;
    // Waiting for the exit puts the child's whole life, shutdown included, into the iteration.
    // That work is not this process's CPU time, hence UseRealTime.
    waitpid(pid, &status, 0);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstLoadingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
