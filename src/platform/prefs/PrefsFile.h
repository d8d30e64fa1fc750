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

#include "platform/files/AtomicWrite.h"
#include "platform/files/JsonText.h"
#include "platform/prefs/PrefStore.h"

namespace engine {

inline constexpr int kPrefsFormatVersion = 1;

struct ParsedPrefs {
  int format = 0;
  std::vector<PrefEntry> entries;       // Every entry that could be read.
  std::string problem;                  // Why the whole file is unusable; entries is then empty.
  std::vector<std::string> badEntries;  // One line per entry that could not be read.
  bool clean() const { return problem.empty() && badEntries.empty(); }
};

// Messages read "SOURCE: prefs["laps"].value: expected an int ..., got "3"". A file
// whose format is newer than ours comes back with its format and no problem, whatever
// its prefs look like: we do not judge what we do not know.
ParsedPrefs parsePrefs(std::string_view text, const std::string& source = {});
std::string serializePrefs(const std::vector<PrefEntry>& entries);

// serializePrefs through writeFileAtomically (see there).
std::optional<std::string> writePrefsFile(const std::filesystem::path& file,
                                          const std::vector<PrefEntry>& entries,
                                          Durability durability = Durability::Fsync);

}  // namespace engine
