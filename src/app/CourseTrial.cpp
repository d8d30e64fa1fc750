/*
 * Plays one level headless with the autopilot driving, on a throwaway preference store, and
 * reports what happened. driveLevel stores the level and car before it loads "Game", then steps
 * frames until the finish is logged, the app stops or time runs out. Falls, checkpoints and the
 * finish are recognised by the wording of log lines, and fire and steam by the names of the car's
 * children, so changing those texts changes the report without an error.
 */
#include "app/CourseTrial.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/App.h"
#include "level/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/StoredKeys.h"
#include "progress/dataController.h"
#include "scenes/course/CourseFile.h"

namespace game {

namespace {

// An upper bound, two seconds at 60 frames a second; the wait ends as soon as the load is done.
constexpr int kSceneLoadFrames = 120;
// The longest a level may hold the controls back before the drive (its fly-over).
constexpr double kLongestOpening = 20;

const std::string* figureKeys(int car) {
  static const std::string keys[3][2] = {{dataController::ACCERELATION, dataController::SPEED},
                                         {dataController::ACCERELATION1, dataController::SPEED1},
                                         {dataController::ACCERELATION2, dataController::SPEED2}};
  // car indexes the table directly and must be 0 to 2; each row holds acceleration, then top
  // speed.
  return keys[car];
}

// A preference file of the run's own, gone with it.
class ScratchPrefs {
 public:
  ScratchPrefs() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, the counter the trials within
    // one.
    path_ = std::filesystem::temp_directory_path() /
            ("stuntway-trial-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchPrefs() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file() const { return (path_ / "prefs.json").string(); }

 private:
  std::filesystem::path path_;
};

bool startsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// The driven car's own flames and steam, as the fire and water switch them.
bool carEffectOn(const gameManager& level, int car, const char* name) {
  // A car out of range or absent counts as not burning.
  if (car < 0 || car >= static_cast<int>(level.carsTimeline.size()) || !level.carsTimeline[car].present()) return false;
  for (engine::Transform* child : level.carsTimeline[car]->transform().children()) {
    if (child->gameObject().name == name) return child->gameObject().activeSelf();
  }
  return false;
}

}  // namespace

std::string TrialReport::summary() const {
  char text[360];
  std::snprintf(text, sizeof text,
                "%s at %.1f s of driving (%ld frames), %d falls, %d restarts, %d checkpoints, %d slow-motion jumps, "
                "fire %s, %d engine errors, top speed %.1f, worst offset %.1f, last at (%.1f, %.1f, %.1f)",
                finished ? "finished" : "NOT finished", finished ? finishTime : drivingSeconds, frames, falls, restarts,
                checkpoints, slowMotionJumps, caughtFire ? (fireWentOut ? "caught and put out" : "caught") : "never caught",
                engineErrors, topSpeed, worstOffset, lastPosition.x, lastPosition.y, lastPosition.z);
  return text;
}

TrialReport driveLevel(const TrialOptions& o) {
  const auto wallStart = std::chrono::steady_clock::now();
  TrialReport r;
  ScratchPrefs prefs;
  {
    // The app lives in this inner block so that it shuts down before its preference folder is
    // removed and before the wall time is taken.
    Options options;
    options.headless = true;
    // Headless without a script, App takes the demo's store, which is this path when one is given;
    // the player's own store stays untouched.
    options.prefsPath = prefs.file();
    App app(options);
    engine::Engine& e = app.engine();
    app.frame(o.frameTime);  // the loading scene wakes the progress store
    engine::PrefStore& store = engine::prefs();
    store.setInt(dataController::SELECTED_LEVEL, o.level);
    store.setInt(keys::mySelectedCar.name, o.car);
    if (o.carFigures) {
      store.setFloat(figureKeys(o.car)[0], o.carFigures->acceleration);
      store.setFloat(figureKeys(o.car)[1], o.carFigures->topSpeed);
    }
    e.loadScene("Game");
    for (int i = 0; i < kSceneLoadFrames && e.sceneLoadPending(); ++i) app.frame(o.frameTime);
    Autopilot& autopilot = Autopilot::ensure(e);
    autopilot.style = o.style;
    autopilot.setDriving(true);
    // Drops what loading has logged, so the loop reads only lines from the drive.
    e.log().takeNew();

    const CourseLoad course = loadLevelCourse(o.level);
    // The caller's limit comes first, then the course's own, then 60 s if the course cannot be
    // loaded.
    const double limit = o.timeLimit > 0 ? o.timeLimit : course ? course.course->timeLimit : 60;
    const double start = e.clock().time;
    std::optional<double> drivingFrom;
    bool slowed = false, burning = false;
    while (!r.finished) {
      if (!app.frame(o.frameTime)) break;
      ++r.frames;
      const double now = e.clock().time;
      // Fetched anew each frame, because a restart loads the level again.
      const gameManager* level = gameManager::instance.get();
      // Set once, so later pauses in control do not restart the driving time.
      if (!drivingFrom && level && level->enableControls) drivingFrom = now;
      for (const std::string& line : e.log().takeNew()) {
        if (line == "Selected level on trigger in level complete") r.finished = true;
        if (line == "RespawnCollidedWithPlayer") ++r.falls;
        if (startsWith(line, "PLAYER_POSITION_RESPAWN: ")) ++r.checkpoints;
        // A respawn before any checkpoint: the game loads the level again.
        if (line == "PLAYER_POSITION: 0") ++r.restarts;
      }
      const float scale = e.clock().timeScale;
      // A scale of 0 is a standstill, not slow motion. Only the step into it counts: 1, 0.3, 0.3,
      // 1, 0.3 makes two jumps.
      const bool slow = scale > 0 && scale < 1;
      if (slow && !slowed) ++r.slowMotionJumps;
      slowed = slow;
      if (level) {
        const bool onFire = carEffectOn(*level, o.car, "CarFire");
        r.caughtFire = r.caughtFire || onFire;
        // Needs fire on the last frame and steam on this one, so flames that merely vanish are not
        // taken as put out.
        if (burning && !onFire && carEffectOn(*level, o.car, "CarSteam")) r.fireWentOut = true;
        burning = onFire;
      }
      if (auto* car = engine::VehicleController::instance.get(); car && car->gameObject().activeInHierarchy()) {
        r.topSpeed = std::max(r.topSpeed, car->speed());
        // In the air the car is off the line's arc by design; on its wheels it is a mistake.
        if (car->wheelsOnGround() == 4) r.worstOffset = std::max(r.worstOffset, autopilot.offset());
        r.lastPosition = car->transform().position();
      }
      if (drivingFrom) r.drivingSeconds = now - *drivingFrom;
      // Follows the update of drivingSeconds, so the finishing frame is included: controls at 6.0
      // s and the finish at 47.2 s give 41.2.
      if (r.finished) r.finishTime = r.drivingSeconds;
      // Until the controls are handed over drivingSeconds stays 0, so only the opening's limit can
      // end a level that never starts.
      if (r.drivingSeconds > limit || (!drivingFrom && now - start > kLongestOpening)) break;
    }
    r.gameSeconds = e.clock().time - start;
    r.engineErrors = static_cast<int>(e.log().errors().size());
  }
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return r;
}

}  // namespace game
