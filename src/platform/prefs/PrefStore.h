#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class PrefType { Int, Float, String };

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefType type;
  PrefValue value;
};

class PrefWriter;

// The player's settings and progress: int, float and string values under case-sensitive
// keys, kept in one JSON file per user.
//
// The game loop owns the store: every method is called from that one thread, and the log
// sink is only ever called from inside those methods (never from the writer thread).
// flush() at the end of a frame hands a snapshot to a background writer, so a frame never
// waits on the disk; the file on disk is always either the previous or the new version.
class PrefStore {
 public:
  using LogSink = std::function<void(const std::string&)>;

  // Loads the file if present, through the loading path of platform/files/Files.h.
  // A file that cannot be read or parsed (or is larger than 1 MiB) is renamed to
  // "<file>.bad-<unix time>", the sink gets one line saying why, and the store starts
  // empty. A file with some bad entries is set aside the same way, but every good
  // entry is kept and saved to a fresh file. A file with a newer format version, or a
  // folder, FIFO or device at the path, is left untouched: the store starts empty and
  // nothing is written during this run. A symlinked file stays a symlink: its target
  // is what is read, set aside and replaced.
  PrefStore(std::filesystem::path file, LogSink log);
  ~PrefStore();  // sync()s, then stops the writer thread.

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // $XDG_DATA_HOME/stuntway/prefs.json, or ~/.local/share/stuntway/prefs.json.
  static std::filesystem::path defaultPath();
  const std::filesystem::path& path() const { return file_; }

  // An absent key, or one stored with another type, reads as 0, 0.0f or "".
  int getInt(const std::string& key) const;
  float getFloat(const std::string& key) const;
  std::string getString(const std::string& key) const;

  // A value the file could not hold (a NaN or infinite float, a key or string that is
  // not UTF-8) is refused with a log line, so what the game reads now is what it reads
  // after a restart.
  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);
  void setString(const std::string& key, const std::string& v);

  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  std::vector<PrefEntry> entries() const;  // Sorted by key.

  bool changed() const { return changed_; }  // Something changed since the last flush.

  // End of every frame: if something changed, queue a snapshot for the writer thread
  // (a newer snapshot replaces one not yet started). Never waits on the disk.
  void flush();
  // Scene changes and quit: flush (retrying a write that failed), then wait until the
  // file is on disk and fsync'd.
  void sync();

 private:
  void load();
  void moveAside(const std::string& problem, std::size_t kept);
  void put(const std::string& key, PrefValue value);
  void submitSnapshot();
  void collectWriteOutcome();
  void say(const std::string& line) const;

  std::filesystem::path file_;
  LogSink log_;
  std::map<std::string, PrefValue> values_;
  bool changed_ = false;
  bool writesEnabled_ = true;  // False when the file is newer than us or could not be moved aside.
  bool writeFailing_ = false;  // The last finished write failed; it has been logged once.
  std::unique_ptr<PrefWriter> writer_;  // Started by the first write.
};

}  // namespace engine
