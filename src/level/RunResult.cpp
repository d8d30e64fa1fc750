/*
 * Takes each sealed ghost from the recorder's callback, shows its time and medal at once, and
 * holds it as the candidate while a separate replay checks it. The verdict is polled every frame,
 * and only a proved candidate is offered to the records, after which the panel is written again
 * with the new-best mark.
 */
#include "level/RunResult.h"

#include "level/GhostRecorder.h"
#include "level/RunProof.h"
#include "level/RunTimer.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "progress/Medal.h"
#include "progress/RecordsBook.h"
#include "platform/files/AtomicWrite.h"

namespace game {

void RunResult::awake() {
  instance = this;
  GhostRecorder::onSealed = [](const Ghost& run) {
    if (RunResult* result = instance.get()) result->settle(run);
  };
}

void RunResult::onDestroy() {
  GhostRecorder::onSealed.get() = nullptr;
  // Leaving the level at once after a best run must not lose it.
  if (candidate_ && candidate_->proof) decide(candidate_->proof->waitForVerdict());
}

void RunResult::settle(const Ghost& run) {
  // A replay proves a run; it does not set one.
  if (GhostRecorder::replay.get()) return;
  const CourseLoad course = loadLevelCourse(run.level);
  const double seconds = run.runTime();
  const Medal medal = course && course.course->par ? medalFor(seconds, *course.course->par) : Medal::None;
  RecordsBook& book = RecordsBook::current();
  show(run.level, seconds, medal, false);
  // A run that would not be kept stops here, so no ghost is encoded and no replay process starts
  // for it.
  if (!book.wouldKeep(run.level, seconds)) return;
  candidate_ = Candidate{run.level, {seconds, medal, run.car}, encodeGhost(run), nullptr};
  const std::filesystem::path proofFile = book.ghostFile(run.level).concat(".proof");
  if (auto error = engine::writeFileAtomically(proofFile, candidate_->ghost)) {
    engine::Debug::logError(*error + "; the run cannot be proved, so it is not kept as a best time");
    candidate_.reset();
    return;
  }
  // The file has to be on disk before the proof starts, because the replay reads the ghost from
  // there.
  candidate_->proof = std::make_unique<RunProof>(proofFile);
  update();
}

void RunResult::update() {
  if (!candidate_ || !candidate_->proof) return;
  if (const auto proved = candidate_->proof->verdict()) decide(*proved);
}

// Needs a candidate. It is moved out and cleared first, so a later update() or onDestroy() cannot
// decide the same run twice.
void RunResult::decide(bool proved) {
  Candidate run = std::move(*candidate_);
  candidate_.reset();
  RecordsBook& book = RecordsBook::current();
  if (!proved) {
    engine::Debug::logError(book.ghostFile(run.level).string() +
                            ": the run's controls do not reproduce its time on replay; it is not kept as a best time");
    return;
  }
  const bool newBest = book.offerRun(run.level, run.record, run.ghost);
  show(run.level, run.record.bestTime, run.record.medal, newBest);
}

void RunResult::show(int level, double seconds, Medal medal, bool newBest) {
  // Read afresh on each call, so the second showing picks up what offerRun() left in the book.
  const auto& best = RecordsBook::current().level(level);
  if (runTimeText) runTimeText->text = "TIME " + formatRunTime(seconds);
  if (bestTimeText) bestTimeText->text = best ? "BEST " + formatRunTime(best->bestTime) : "";
  if (medalText) medalText->text = medal == Medal::None ? "NO MEDAL" : medalTitle(medal) + " MEDAL";
  if (newBestText) newBestText->gameObject().setActive(newBest);
}

}  // namespace game
