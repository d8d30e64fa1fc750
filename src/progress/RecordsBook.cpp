#include "progress/RecordsBook.h"

#include "platform/core/Debug.h"
#include "platform/core/Statics.h"
#include "platform/prefs/Prefs.h"
#include "progress/SafeFile.h"

namespace game {

namespace fs = std::filesystem;

namespace {
engine::Static<std::shared_ptr<RecordsBook>> currentBook{};
}  // namespace

RecordsBook::RecordsBook(fs::path folder) : folder_(std::move(folder)), file_(folder_ / "records.json") { load(); }

RecordsBook& RecordsBook::current() {
  auto& book = currentBook.get();
  if (!book) book = std::make_shared<RecordsBook>(engine::prefs().path().parent_path());
  return *book;
}

fs::path RecordsBook::ghostFile(int index) const { return folder_ / "ghosts" / (levelKey(index) + ".ghost"); }

void RecordsBook::reject(const fs::path& file, const std::string& problem) {
  const fs::path aside = files::moveAside(file);
  engine::Debug::logError(file.string() + ": " + problem + (aside.empty() ? "; could not be moved aside" : "; moved aside as " + aside.filename().string()));
}

void RecordsBook::load() {
  const files::ReadResult read = files::readSmallFile(file_, kMaxRecordsBytes);
  if (read.missing) return;
  if (!read.bytes) return reject(file_, read.problem);
  RecordsParse parsed = parseRecords(*read.bytes);
  if (parsed.newer) {
    writable_ = false;
    engine::Debug::logError(file_.string() + ": " + parsed.problem + "; left untouched, best times are not kept this run");
    return;
  }
  if (!parsed.records) return reject(file_, parsed.problem);
  records_ = *parsed.records;
}

void RecordsBook::save() {
  if (!writable_) return;
  if (auto error = files::writeAtomically(file_, serializeRecords(records_))) engine::Debug::logError(*error);
}

void RecordsBook::setGhostShown(bool shown) {
  if (records_.ghostShown == shown) return;
  records_.ghostShown = shown;
  save();
}

bool RecordsBook::wouldKeep(int index, double seconds) const {
  const auto& best = level(index);
  std::error_code ignored;
  return writable_ && (!best || seconds < best->bestTime || !std::filesystem::exists(ghostFile(index), ignored));
}

bool RecordsBook::offerRun(int index, const LevelRecord& run, const std::string& ghostBytes) {
  if (!writable_) return false;
  auto& best = records_.levels.at(static_cast<size_t>(index));
  const bool newBest = !best || run.bestTime < best->bestTime;
  // A best whose ghost was lost (set aside as unusable) races this run until a faster one comes.
  std::error_code ignored;
  if (!newBest && std::filesystem::exists(ghostFile(index), ignored)) return false;
  // The ghost first: a crash between the two leaves a ghost faster than the
  // record, which the next best simply replaces, never a record without its ghost.
  if (auto error = files::writeAtomically(ghostFile(index), ghostBytes)) {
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
  files::ReadResult read = files::readSmallFile(file, kMaxGhostBytes);
  if (read.missing) return std::nullopt;
  if (!read.bytes) {
    reject(file, read.problem);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

void RecordsBook::rejectGhost(int index, const std::string& problem) { reject(ghostFile(index), problem); }

}  // namespace game
