// How hard each level is for a novice: the autopilot with slower reactions,
// a wavering hand and late braking, seeded, drives each level several times
// with the first car. Run with --benchmark_filter=Novice; the counters are the
// share of runs that reached the finish within twice the level's time limit,
// and the mean driving time of those that did.
#include <benchmark/benchmark.h>

#include "app/CourseTrial.h"
#include "scenes/course/CourseFile.h"

namespace game {
namespace {

constexpr int kRuns = 20;

void BM_NoviceLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0)) - 1;
  const CourseLoad load = loadLevelCourse(level);
  int finished = 0, falls = 0, restarts = 0;
  double time = 0;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      TrialOptions options;
      options.level = level;
      options.style = Autopilot::Style::novice(static_cast<std::uint32_t>(1000 * level + run + 1));
      options.timeLimit = 2 * load.course->timeLimit;
      const TrialReport report = driveLevel(options);
      falls += report.falls;
      restarts += report.restarts;
      if (report.finished) {
        ++finished;
        time += report.finishTime;
      }
    }
  }
  state.counters["finishRate"] = 100.0 * finished / kRuns;
  state.counters["meanTime"] = finished ? time / finished : 0;
  state.counters["fallsPerRun"] = static_cast<double>(falls) / kRuns;
  state.counters["restartsPerRun"] = static_cast<double>(restarts) / kRuns;
}
BENCHMARK(BM_NoviceLevel)->DenseRange(1, kLevelCount)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
