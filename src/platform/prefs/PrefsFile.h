#pragma once

// The preference file on disk:
//   {"format": 1, "prefs": {"<key>": {"type": "int"|"float"|"string", "value": V}}}
// one preference a line. Floats are written as the shortest JSON number that reads back
// to the same bits.

#include <cstddef>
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
// A real preference file is a few kilobytes. A larger one is not read (reading and
// rewriting it on every change would stall the game) and never written, so what is
// saved can always be loaded again.
inline constexpr std::size_t kMaxPrefsFileBytes = 1 << 20;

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

// serializePrefs through writeFileAtomically (see there); refused, keeping the old
// file, when the text would be larger than kMaxPrefsFileBytes.
std::optional<std::string> writePrefsFile(const std::filesystem::path& file,
                                          const std::vector<PrefEntry>& entries,
                                          Durability durability = Durability::Fsync);

}  // namespace engine
