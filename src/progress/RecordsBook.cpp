/*
 * Holds the records in memory and writes accepted changes to disk, with each level's ghost in its
 * own file. The constructor calls load, which settles writable_; save and wouldKeep both obey that
 * flag, so a records file that must not be replaced blocks new times and new ghosts alike. A run
 * passes through wouldKeep, then its ghost is written, then its record. Damaged files go to
 * reject, whose result tells whether the path is now free for a new file.
 */
#include "progress/RecordsBook.h"

#include "platform/core/Debug.h"
#include "platform/core/Statics.h"
#include "platform/files/AtomicWrite.h"
#include "platform/files/RegularFile.h"
#include "platform/prefs/Prefs.h"

namespace game {

namespace fs = std::filesystem;

namespace {
engine::Static<std::shared_ptr<RecordsBook>> currentBook{};
}  // namespace

RecordsBook::RecordsBook(fs::path folder) : folder_(std::move(folder)), file_(folder_ / "records.json") { load(); }

RecordsBook& RecordsBook::current() {
  auto& book = currentBook.get();
  // The first call builds the book and so reads the records file; later calls share that book for
  // as long as the static holds it.
  if (!book) book = std::make_shared<RecordsBook>(engine::prefs().path().parent_path());
  return *book;
}

fs::path RecordsBook::ghostFile(int index) const { return folder_ / "ghosts" / (levelKey(index) + ".ghost"); }

bool RecordsBook::reject(const fs::path& file, const std::string& problem) {
  const engine::SetAside moved = engine::setAside(file);
  if (!moved.error.empty()) {
    engine::Debug::logError(problem + "; could not move the file aside (" + moved.error + "), so it stays as it is");
    return false;
  }
  engine::Debug::logError(problem + "; moved aside as " + moved.aside.filename().string());
  return true;
}

void RecordsBook::load() {
  const engine::FileText read = engine::readRegularFile(file_, kMaxRecordsBytes);
  switch (read.status) {
    case engine::FileText::Status::Absent: return;
    case engine::FileText::Status::Refused:
      // A folder, FIFO or device is not ours to move or replace.
      writable_ = false;
      engine::Debug::logError(file_.string() + " " + read.problem + "; best times are not kept this run");
      return;
    case engine::FileText::Status::Failed:
      // Saving stays allowed only if the bad file was moved away; otherwise the next save would
      // overwrite it.
      writable_ = reject(file_, file_.string() + ": " + read.problem);
      return;
    case engine::FileText::Status::Read: break;
  }
  const RecordsParse parsed = parseRecords(read.text, file_.string());
  if (parsed.newer) {
    writable_ = false;
    engine::Debug::logError(parsed.problem + "; left untouched, best times are not kept this run");
    return;
  }
  // Without parsed records the book keeps its defaults: no best times, and the ghost shown.
  if (parsed.records) records_ = *parsed.records;
  if (parsed.problem.empty()) return;
  const std::string kept = parsed.records ? "; keeping the other levels' records" : "";
  writable_ = reject(file_, parsed.problem + kept);
  // What was good goes into a fresh file at once.
  if (parsed.records) save();
}

void RecordsBook::save() {
  if (!writable_) return;
  if (auto error = engine::writeFileAtomically(file_, serializeRecords(records_))) engine::Debug::logError(*error);
}

void RecordsBook::setGhostShown(bool shown) {
  // An unchanged setting costs no disk write. When writable_ is false, a change still holds in
  // memory.
  if (records_.ghostShown == shown) return;
  records_.ghostShown = shown;
  save();
}

bool RecordsBook::wouldKeep(int index, double seconds) const {
  const auto& best = level(index);
  std::error_code ignored;
  // The comparison is strict: with a best of 41.2 and its ghost in place, another 41.2 is not
  // kept.
  return writable_ && (!best || seconds < best->bestTime || !fs::exists(ghostFile(index), ignored));
}

bool RecordsBook::offerRun(int index, const LevelRecord& run, const std::string& ghostBytes) {
  if (!wouldKeep(index, run.bestTime)) return false;
  auto& best = records_.levels.at(static_cast<size_t>(index));
  // After wouldKeep has agreed, this is false only when the ghost is missing. With a best of 41.2
  // and no ghost, a run of 45 gets its ghost written, but the record stays and the result is
  // false.
  const bool newBest = !best || run.bestTime < best->bestTime;
  // The ghost first: a crash between the two leaves a ghost faster than the
  // record, which the next best simply replaces, never a record without its ghost.
  // A best whose ghost was lost (set aside as unusable) races this run until a faster one comes.
  if (auto error = engine::writeFileAtomically(ghostFile(index), ghostBytes)) {
    engine::Debug::logError(*error);
    return false;
  }
  if (!newBest) return false;
  best = run;
  save();
  return true;
}

std::optional<std::string> RecordsBook::ghostBytes(int index) {
  const fs::path file = ghostFile(index);
  engine::FileText read = engine::readRegularFile(file, kMaxGhostBytes);
  switch (read.status) {
    case engine::FileText::Status::Absent: return std::nullopt;
    case engine::FileText::Status::Refused:
      engine::Debug::logError(file.string() + " " + read.problem + "; racing without a ghost");
      return std::nullopt;
    case engine::FileText::Status::Failed: reject(file, file.string() + ": " + read.problem); return std::nullopt;
    case engine::FileText::Status::Read: break;
  }
  // Moved out instead of copied, since a ghost may be as long as kMaxGhostBytes.
  return std::move(read.text);
}

void RecordsBook::rejectGhost(int index, const std::string& problem) {
  reject(ghostFile(index), ghostFile(index).string() + ": " + problem);
}

}  // namespace game
