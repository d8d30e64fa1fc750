#pragma once

// The preference file on disk:
//   {"format": 1, "prefs": {"<key>": {"type": "int"|"float"|"string", "value": V}}}
// one preference a line. Floats are written as the shortest JSON number that reads back
// to the same bits.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefStore.h"

namespace engine {

inline constexpr int kPrefsFormatVersion = 1;

enum class Durability { Fsync, NoFsync };

struct ParsedPrefs {
  int format = 0;
  std::vector<PrefEntry> entries;  // Empty unless format == kPrefsFormatVersion.
  std::string problem;             // Why the text is unreadable, naming the field; empty if fine.
};

// A file whose format is newer than ours comes back with its format and no problem,
// whatever its prefs look like: we do not judge what we do not know.
ParsedPrefs parsePrefs(std::string_view text);
std::string serializePrefs(const std::vector<PrefEntry>& entries);

// Writes the file the crash-safe way: the text goes to tempPathFor(file), is fsync'd, then
// takes the old file's place in one atomic step (rename, or swap and delete the old one)
// and the folder is fsync'd. Creates the folder if needed. On
// failure the old file is untouched, the temporary file is removed and the error says
// which step failed and why. NoFsync skips both fsyncs (for measuring only).
std::optional<std::string> writePrefsFile(const std::filesystem::path& file,
                                          const std::vector<PrefEntry>& entries,
                                          Durability durability = Durability::Fsync);
std::filesystem::path tempPathFor(const std::filesystem::path& file);

// JSON text must be UTF-8; invalid bytes could not be written back as they were.
bool isValidUtf8(std::string_view text);

}  // namespace engine
