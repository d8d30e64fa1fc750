#include "level/RunResult.h"

#include "level/GhostRecorder.h"
#include "level/RunTimer.h"
#include "platform/core/GameObject.h"
#include "progress/Medal.h"
#include "progress/RecordsBook.h"

namespace game {

void RunResult::awake() {
  instance = this;
  GhostRecorder::onSealed = [](const Ghost& run) {
    if (RunResult* result = instance.get()) result->settle(run);
  };
}

void RunResult::onDestroy() { GhostRecorder::onSealed.get() = nullptr; }

void RunResult::settle(const Ghost& run) {
  // A replay proves a run; it does not set one.
  if (GhostRecorder::replay.get()) return;
  const CourseLoad course = loadLevelCourse(run.level);
  const double seconds = run.runTime();
  const Medal medal = course && course.course->par ? medalFor(seconds, *course.course->par) : Medal::None;
  RecordsBook& book = RecordsBook::current();
  const bool newBest = book.offerRun(run.level, {seconds, medal, run.car}, encodeGhost(run));
  const auto& best = book.level(run.level);
  if (runTimeText) runTimeText->text = "TIME " + formatRunTime(seconds);
  if (bestTimeText) bestTimeText->text = best ? "BEST " + formatRunTime(best->bestTime) : "";
  if (medalText) medalText->text = medal == Medal::None ? "NO MEDAL" : medalTitle(medal) + " MEDAL";
  if (newBestText) newBestText->gameObject().setActive(newBest);
}

}  // namespace game
