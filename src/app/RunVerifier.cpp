/*
 * Replays a recorded run in a headless game of its own and judges whether it comes out the same.
 * The recording's level, car and stats are written to a scratch preference store, the recording is
 * handed to GhostRecorder, and the frames are run with their recorded lengths. The recorder's new
 * recording is then compared in a fixed order: steps, reaching the finish, the start and finish
 * steps, and last the final pose. The first mismatch decides the verdict's message.
 */
#include "app/RunVerifier.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/App.h"
#include "level/GhostRecorder.h"
#include "level/RunTimer.h"
#include "platform/prefs/Prefs.h"
#include "platform/files/RegularFile.h"
#include "progress/RecordsBook.h"
#include "progress/StoredKeys.h"
#include "scenes/course/CourseFile.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// A throwaway data folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "stuntway-verify-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure path_ stays empty, which is how verifyGhost
    // can tell.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const std::string& accelerationKey(int car) {
  return (car == 1 ? keys::accerelation1 : car == 2 ? keys::accerelation2 : keys::accerelation).name;
}
const std::string& speedKey(int car) { return (car == 1 ? keys::speed1 : car == 2 ? keys::speed2 : keys::speed).name; }

std::string describePose(engine::Vec3 p) {
  char text[96];
  // Nine significant digits are enough to tell any two different floats apart.
  std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g)", p.x, p.y, p.z);
  return text;
}

// Stricter than ==: 0.0 and -0.0 count as different, while a NaN matches a NaN with the same bits.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

Verdict verifyGhost(const Ghost& ghost) {
  Verdict v;
  v.recordedTime = ghost.runTime();
  // A changed course could make a true run come out differently, so this is checked before a game
  // is built.
  if (ghost.courseChecksum != courseChecksum(ghost.level)) {
    v.message = "recorded on another version of level " + std::to_string(ghost.level + 1) + "'s course";
    return v;
  }
  // Declared before the App, so it is destroyed after it and the folder outlives the game.
  ScratchFolder scratch;
  if (scratch.path().empty()) {
    v.message = "cannot make a temporary folder to replay in";
    return v;
  }
  Options options;
  options.headless = true;
  options.prefsPath = (scratch.path() / "prefs.json").string();
  App app(options);
  engine::Engine& e = app.engine();
  app.frame(App::kHeadlessFrameTime);  // the loading scene wakes the stores
  auto& store = engine::prefs();
  // These must be in place before the scene loads; the stats go under the keys of the recorded
  // car.
  store.setInt(keys::selectedLevel.name, ghost.level);
  store.setInt(keys::mySelectedCar.name, ghost.car);
  store.setFloat(accelerationKey(ghost.car), ghost.accelerationStat);
  store.setFloat(speedKey(ghost.car), ghost.topSpeedStat);
  // The replay sees no ghost of its own to race.
  RecordsBook::current().setGhostShown(false);
  GhostRecorder::replay = std::make_shared<const Ghost>(ghost);
  e.loadScene("Game");
  // The clock has to start from the recorded accumulator and time scale, or the fixed steps could
  // fall in other frames than they did in the recording.
  e.clock().fixedAccumulator = ghost.fixedAccumulator;
  e.clock().timeScale = ghost.loadTimeScale;

  for (const GhostFrame& frame : ghost.frames) {
    app.frame(frame.dt);
    const GhostRecorder* replay = GhostRecorder::instance.get();
    if (replay && replay->sealed()) break;
  }
  const GhostRecorder* replay = GhostRecorder::instance.get();
  if (!replay) {
    v.message = "the level did not load";
    return v;
  }
  const Ghost& again = replay->recording();
  const std::size_t common = std::min(again.steps.size(), ghost.steps.size());
  // Steps after the recorded finish are not compared, and the shorter recording bounds the loop. A
  // difference at step 150 would be reported as 3 s.
  for (std::size_t s = 0; s < common && s <= ghost.finishStep; ++s) {
    if (!(again.steps[s].pose == ghost.steps[s].pose) || !(again.steps[s].controls == ghost.steps[s].controls)) {
      v.divergedAtStep = s;
      v.message = "parts from the recording at step " + std::to_string(s) + " (" + std::to_string(s * 0.02) + " s after the level loaded): car at " +
                  describePose(again.steps[s].pose.position()) + ", recorded " + describePose(ghost.steps[s].pose.position());
      return v;
    }
  }
  // Tested after the step comparison, so an early divergence is reported as such and not as a
  // missing finish.
  if (!replay->sealed()) {
    v.message = "the replay did not reach the finish (recorded at " + formatRunTime(v.recordedTime) + ")";
    return v;
  }
  v.replayedTime = again.runTime();
  if (again.runStartStep != ghost.runStartStep || again.finishStep != ghost.finishStep) {
    // With finishes at steps 3000 and 3010 the runs part at 3000.
    v.divergedAtStep = std::min(again.finishStep, ghost.finishStep);
    v.message = "finishes in " + formatRunTime(*v.replayedTime) + ", recorded " + formatRunTime(v.recordedTime);
    return v;
  }
  const engine::Vec3 p = again.finishPosition, q = ghost.finishPosition;
  const engine::Quat r = again.finishRotation, t = ghost.finishRotation;
  if (!sameBits(p.x, q.x) || !sameBits(p.y, q.y) || !sameBits(p.z, q.z) || !sameBits(r.x, t.x) || !sameBits(r.y, t.y) ||
      !sameBits(r.z, t.z) || !sameBits(r.w, t.w)) {
    v.divergedAtStep = ghost.finishStep;
    v.message = "finishes at " + describePose(p) + ", recorded " + describePose(q);
    return v;
  }
  v.reproduced = true;
  v.message = "reproduced: " + formatRunTime(v.recordedTime) + " on level " + std::to_string(ghost.level + 1) + " with car " +
              std::to_string(ghost.car) + ", final pose bit for bit";
  return v;
}

int verifyGhostFile(const fs::path& file) {
  const engine::FileText read = engine::readRegularFile(file, RecordsBook::kMaxGhostBytes);
  if (read.status != engine::FileText::Status::Read) {
    std::cerr << "stuntway: " << file.string() << ": " << (read.problem.empty() ? "no such file" : read.problem) << "\n";
    return 2;
  }
  const GhostDecode decoded = decodeGhost(read.text);
  if (!decoded.ghost) {
    std::cerr << "stuntway: " << file.string() << ": " << decoded.problem << "\n";
    return 2;
  }
  const Verdict verdict = verifyGhost(*decoded.ghost);
  std::cout << file.string() << ": " << verdict.message << "\n";
  return verdict.reproduced ? 0 : 1;
}

}  // namespace game
