#pragma once
// Reading and writing the player's own files (best times, ghosts) safely: reads
// are capped and take regular files only; writes go to a temporary file that is
// synced and renamed over the old one, so a crash leaves the old file or the new
// one, never a torn one; a file the game cannot use is moved aside, not deleted.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game::files {

struct ReadResult {
  std::optional<std::string> bytes;
  bool missing = false;  // no file there: not a problem, just nothing yet
  std::string problem;   // why the file could not be read; empty when it was
};

// The whole file, if it is a regular file of at most `maxBytes`.
ReadResult readSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

// Writes `bytes` the crash-safe way, making the folder if needed. Returns the
// error, naming the step that failed, or nothing; on failure the old file stays.
std::optional<std::string> writeAtomically(const std::filesystem::path& file, std::string_view bytes);

// Renames the file to "<file>.bad-<unix time>" and returns the new name (empty
// when even that failed).
std::filesystem::path moveAside(const std::filesystem::path& file);

}  // namespace game::files
