/*
 * Holds the preferences in a map and saves whole copies of it through a background writer. The
 * constructor loads the file, and a file it cannot use is either set aside or left alone with
 * writesEnabled_ off, after which the store works in memory only. Setters go through put(), which
 * raises changed_ when a value really differs. flush() and sync() turn that flag into a snapshot
 * for the writer, and they also pick up the result of earlier writes, so that failures are logged
 * on the caller's thread.
 */
#include "platform/prefs/PrefStore.h"

#include <pwd.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/files/AtomicWrite.h"
#include "platform/files/RegularFile.h"
#include "platform/prefs/PrefWriter.h"
#include "platform/prefs/PrefsFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An unset or empty HOME falls back to the password database, and then to the current directory,
// which makes the resulting path relative.
fs::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
  return ".";
}

// The types are compared first, so int 0 and float 0.0f count as different and the std::get below
// cannot throw.
bool sameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  // Compare floats by their bits: 0.0f == -0.0f, but the player set one of them.
  if (const float* f = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// The replace handler matters here: dump() throws on invalid UTF-8 by default, and put() uses this
// function to report exactly such keys.
std::string quoted(const std::string& key) {
  return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// load() runs in the body because it needs file_ and log_ in place, and may already report a
// problem.
PrefStore::PrefStore(fs::path file, LogSink log) : file_(std::move(file)), log_(std::move(log)) { load(); }

PrefStore::~PrefStore() {
  sync();
  writer_.reset();
}

fs::path PrefStore::defaultPath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative $XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
  const fs::path base = dataHome != nullptr && fs::path(dataHome).is_absolute()
                            ? fs::path(dataHome)
                            : homeFolder() / ".local" / "share";
  return base / "stuntway" / "prefs.json";
}

void PrefStore::load() {
  const FileText read = readRegularFile(file_, kMaxPrefsFileBytes);
  switch (read.status) {
    case FileText::Status::Absent: return;
    case FileText::Status::Refused:
      // A folder, FIFO or device is not ours to move or replace.
      writesEnabled_ = false;
      say("preferences file " + file_.string() + " " + read.problem +
          "; starting with empty preferences and not saving changes this run");
      return;
    // Nothing could be read, so no entries are kept and the message says the store starts empty.
    case FileText::Status::Failed: moveAside(file_.string() + ": " + read.problem, 0); return;
    case FileText::Status::Read: break;
  }
  const ParsedPrefs parsed = parsePrefs(read.text, file_.string());
  if (!parsed.problem.empty()) {
    moveAside(parsed.problem, 0);
    return;
  }
  if (parsed.format > kPrefsFormatVersion) {
    // Written by a newer build: overwriting it would throw away what that build knows.
    writesEnabled_ = false;
    say("preferences file " + file_.string() + " has format " + std::to_string(parsed.format) +
        ", newer than this build understands (" + std::to_string(kPrefsFormatVersion) +
        "); leaving it untouched, starting with empty preferences and not saving changes this run");
    return;
  }
  // If a key came up twice, the later entry would win.
  for (const PrefEntry& entry : parsed.entries) values_.insert_or_assign(entry.key, entry.value);
  if (parsed.badEntries.empty()) return;
  // Only the first problem is spelled out: with three bad entries the line ends in "(and 2 more
  // bad entries)".
  std::string problem = parsed.badEntries.front();
  if (parsed.badEntries.size() > 1) problem += " (and " + std::to_string(parsed.badEntries.size() - 1) + " more bad entries)";
  // This may switch writesEnabled_ off, so changed_ is derived from it only after the call.
  // Otherwise a file that could not be moved would still be marked for saving.
  moveAside(problem, parsed.entries.size());
  // The good entries go into a fresh file at the first save, even if nothing changes.
  changed_ = writesEnabled_;
}

// kept only shapes the message; values_ is not touched here. The caller has already stored the
// good entries, or has none.
void PrefStore::moveAside(const std::string& problem, std::size_t kept) {
  const std::string keeping = kept == 0 ? "starting with empty preferences"
                                        : "keeping the " + std::to_string(kept) + " good " +
                                              (kept == 1 ? "entry" : "entries");
  const SetAside moved = setAside(file_);
  if (!moved.error.empty()) {
    // Writing now would replace the only copy of whatever the player had.
    writesEnabled_ = false;
    say(problem + "; could not move the file aside (" + moved.error + "), so it stays as it is; " + keeping +
        " and not saving changes this run");
    return;
  }
  say(problem + "; moved the file to " + moved.aside.string() + ", " + keeping);
}

// get_if yields null for another type, so a mismatch reads as 0 without throwing or converting: a
// stored 3.0f also reads as 0 here.
int PrefStore::getInt(const std::string& key) const {
  const auto it = values_.find(key);
  const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return value != nullptr ? *value : 0;
}

float PrefStore::getFloat(const std::string& key) const {
  const auto it = values_.find(key);
  const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return value != nullptr ? *value : 0.0f;
}

std::string PrefStore::getString(const std::string& key) const {
  const auto it = values_.find(key);
  const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string();
}

void PrefStore::setInt(const std::string& key, int v) { put(key, v); }

void PrefStore::setFloat(const std::string& key, float v) {
  // A refused value leaves the key's earlier value in place.
  if (!std::isfinite(v)) {
    say("preference " + quoted(key) + " not set: " + std::to_string(v) +
        " is not a finite number, and the preferences file holds only finite ones");
    return;
  }
  put(key, v);
}

void PrefStore::setString(const std::string& key, const std::string& v) {
  if (!isValidUtf8(v)) {
    say("preference " + quoted(key) + " not set: its value is not UTF-8 text, which the preferences file needs");
    return;
  }
  put(key, v);
}

void PrefStore::put(const std::string& key, PrefValue value) {
  if (!isValidUtf8(key)) {
    say("preference " + quoted(key) + " not set: keys must be UTF-8 text, which the preferences file needs");
    return;
  }
  const auto it = values_.find(key);
  // Setting an equal value leaves changed_ alone, so a game that sets the same preference in every
  // frame causes no writes.
  if (it != values_.end() && sameValue(it->second, value)) return;
  // The new value may have another type than the old one; the key then takes the new type.
  values_.insert_or_assign(key, std::move(value));
  changed_ = true;
}

bool PrefStore::hasKey(const std::string& key) const { return values_.contains(key); }

void PrefStore::deleteKey(const std::string& key) {
  if (values_.erase(key) > 0) changed_ = true;
}

std::vector<PrefEntry> PrefStore::entries() const {
  std::vector<PrefEntry> all;
  all.reserve(values_.size());
  // The cast relies on PrefType listing its names in the order of the PrefValue alternatives: int
  // is 0, float 1, string 2. Change both together.
  for (const auto& [key, value] : values_) all.push_back({key, static_cast<PrefType>(value.index()), value});
  return all;
}

void PrefStore::flush() {
  // Done before the early return, so a write that finished since the last frame is reported even
  // when nothing new changed.
  collectWriteOutcome();
  if (!changed_) return;
  // The flag is cleared even with writing off. A write that fails later does not raise it again;
  // flush() tries again at the next change.
  changed_ = false;
  if (writesEnabled_) submitSnapshot();
}

void PrefStore::sync() {
  // Collected first because needsWrite depends on writeFailing_, which may be out of date until
  // the last finished write is taken in.
  collectWriteOutcome();
  // A failed write is also retried here: quitting is the last chance to keep the change.
  const bool needsWrite = changed_ || writeFailing_;
  changed_ = false;
  if (!writesEnabled_) return;
  if (needsWrite) submitSnapshot();
  // Waits even if this call submitted nothing, since a snapshot from an earlier flush() may still
  // be queued or under way.
  if (writer_) writer_->waitIdle();
  // Takes in the result of the write just waited for, so a failure is logged before sync()
  // returns.
  collectWriteOutcome();
}

// Each snapshot holds the entire store, which is why the writer can drop an older queued one
// without losing a change.
void PrefStore::submitSnapshot() {
  // A run that saves nothing never starts the thread.
  if (!writer_) writer_ = std::make_unique<PrefWriter>(file_);
  writer_->submit(entries());
}

void PrefStore::collectWriteOutcome() {
  if (!writer_) return;
  const std::optional<PrefWriter::Outcome> outcome = writer_->takeOutcome();
  if (!outcome) return;
  // One line when saving starts failing and one when it works again, not one per frame.
  if (outcome->error && !writeFailing_) {
    say("cannot save preferences to " + file_.string() + ": " + *outcome->error +
        "; the old file is kept, trying again at the next change");
  } else if (!outcome->error && writeFailing_) {
    say("preferences saved to " + file_.string() + " again");
  }
  writeFailing_ = outcome->error.has_value();
}

void PrefStore::say(const std::string& line) const {
  if (log_) log_(line);
}

}  // namespace engine
