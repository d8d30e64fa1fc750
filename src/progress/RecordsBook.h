#pragma once
// The player's best times and ghosts: records.json and ghosts/NN.ghost in the
// folder of the preference file. Loaded on first use in each game; every change
// is written at once, crash-safe. A file that cannot be used is moved aside with
// one log line naming it and what is wrong, and the game goes on without it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "progress/RecordsFile.h"

namespace game {

class RecordsBook {
 public:
  // Biggest files we read: records are a few kilobytes, ghosts of long runs a few hundred.
  static constexpr std::size_t kMaxRecordsBytes = 256 * 1024;
  static constexpr std::size_t kMaxGhostBytes = 4 * 1024 * 1024;

  explicit RecordsBook(std::filesystem::path folder);

  // The book of the current game, in the preference file's folder.
  static RecordsBook& current();

  const Records& records() const { return records_; }
  const std::optional<LevelRecord>& level(int index) const { return records_.levels.at(static_cast<size_t>(index)); }
  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path ghostFile(int index) const;

  bool ghostShown() const { return records_.ghostShown; }
  void setGhostShown(bool shown);

  // Whether offerRun would keep a run of this time: faster than the best, or the
  // best's ghost is missing.
  bool wouldKeep(int index, double seconds) const;

  // A finished run: a new best when faster than the stored one (or the first).
  // Stores it, with its ghost, and returns true. A slower run only becomes the
  // ghost when the best run's ghost is missing.
  bool offerRun(int index, const LevelRecord& run, const std::string& ghostBytes);

  // The stored ghost's bytes; nothing when there is none or it cannot be read
  // (then it is moved aside and logged).
  std::optional<std::string> ghostBytes(int index);
  // A ghost that turned out unusable (corrupt, another course): moved aside and logged.
  void rejectGhost(int index, const std::string& problem);

 private:
  void load();
  void save();
  // Sets a bad file aside with one log line; false when it could not be moved (then nothing may replace it).
  bool reject(const std::filesystem::path& file, const std::string& problem);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  Records records_;
  bool writable_ = true;  // false for a file from a newer game, which we leave alone
};

}  // namespace game
