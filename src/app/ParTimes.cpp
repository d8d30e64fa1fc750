/*
 * Measures each level by letting the autopilot drive it in a fresh headless App per car, then
 * derives the gold, silver and bronze times from the slowest car. Each run has a temporary
 * preference folder of its own, so it starts from default preferences and leaves the user's alone.
 * A level that some car fails to finish is reported, gets no line of times and makes the exit
 * status 1.
 */
#include "app/ParTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/App.h"
#include "level/RunProof.h"
#include "level/RunTimer.h"
#include "platform/prefs/Prefs.h"
#include "progress/StoredKeys.h"
#include "scenes/course/Autopilot.h"

namespace game {

namespace {
constexpr double kCutSceneSeconds = 9.1;  // levels 1, 5 and 10 open with the fly-over
constexpr int kCars = 3;
constexpr double kSilverRoom = 1.15, kBronzeRoom = 1.35;

// The 1e-6 keeps rounding noise from lifting an exact tenth: 61.23 gives 61.3, while 61.3 stays
// 61.3.
double upToTenth(double seconds) { return std::ceil(seconds * 10 - 1e-6) / 10; }
}  // namespace

ParTimes parTimesFor(double seconds) {
  const double gold = upToTenth(seconds);
  // Silver and bronze start from the rounded gold: 61.3 gives 70.5 and 82.8.
  return {static_cast<float>(gold), static_cast<float>(upToTenth(gold * kSilverRoom)), static_cast<float>(upToTenth(gold * kBronzeRoom))};
}

std::optional<double> autopilotRunTime(int level, int car) {
  const CourseLoad course = loadLevelCourse(level);
  if (!course) return std::nullopt;
  char folder[] = "/tmp/stuntway-par-XXXXXX";
  if (!::mkdtemp(folder)) return std::nullopt;
  std::optional<double> time;
  {
    // The inner scope ends the App before its folder is removed below.
    Options options;
    options.headless = true;
    options.prefsPath = std::string(folder) + "/prefs.json";
    App app(options);
    RunProof::program = "";  // a throwaway record: no need to prove it
    engine::Engine& e = app.engine();
    app.frame(App::kHeadlessFrameTime);  // the loading scene wakes the stores, with the default upgrades
    engine::prefs().setInt(keys::selectedLevel.name, level);
    engine::prefs().setInt(keys::mySelectedCar.name, car);
    e.loadScene("Game");
    Autopilot::ensure(e).setDriving(true);
    // The loop's clock also runs through an opening fly-over, so its length and a second of slack
    // are added to the course's limit.
    const double limit = course.course->timeLimit + kCutSceneSeconds + 1;
    for (double t = 0; t < limit; t += App::kHeadlessFrameTime) {
      app.frame(App::kHeadlessFrameTime);
      const RunTimer* timer = RunTimer::instance.get();
      if (timer && timer->finishStep()) {
        time = timer->seconds();
        break;
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return time;
}

int printParTimes() {
  int status = 0;
  for (int level = 0; level < kLevelCount; ++level) {
    // Gold must be within every car's reach: the slowest of the three sets it.
    double slowest = 0;
    for (int car = 0; car < kCars && slowest >= 0; ++car) {
      const auto seconds = autopilotRunTime(level, car);
      if (!seconds) {
        std::cerr << "stuntway: level " << level + 1 << ": the autopilot did not finish with car " << car << "\n";
        // A negative value ends the car loop and marks the level as unfinished.
        slowest = -1;
      } else {
        slowest = std::max(slowest, *seconds);
      }
    }
    if (slowest < 0) {
      status = 1;
      continue;
    }
    const ParTimes par = parTimesFor(slowest);
    std::printf("%02d %.1f %.1f %.1f\n", level + 1, par.gold, par.silver, par.bronze);
  }
  return status;
}

}  // namespace game
