#pragma once
// Writing a player's file so that a crash at any moment leaves either the old or
// the new file, and setting a bad one aside without losing it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class Durability { Fsync, NoFsync };

// The file a path really names: symbolic links followed (relative ones from the
// link's own folder), up to 40 of them. A dangling link names its target.
// Returns the error when there are too many links or one cannot be read.
std::variant<std::filesystem::path, std::string> resolveLinks(const std::filesystem::path& file);

// Writes `text` to the file the crash-safe way:
//  - the target is the file `file` really names (resolveLinks), so a symlinked
//    preference file stays a symlink and its target is what changes;
//  - the temporary file "<target>.tmp" is created in the target's own folder with
//    O_CREAT|O_EXCL|O_NOFOLLOW: a symlink or file planted under that name is
//    removed (never followed), and a name that reappears makes the write fail;
//  - the text is written and fsync'd, the temporary takes the target's place in
//    one atomic step, and the folder is fsync'd.
// Creates missing folders. On failure the old file is untouched, the temporary
// file is removed and the error says which step failed and why. NoFsync skips
// both fsyncs (for measuring only).
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                                               Durability durability = Durability::Fsync);

// Where writeFileAtomically puts the text before the rename.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

// Moves a bad player file out of the way as "<file>.bad-<unix time>" (with "-2",
// "-3", ... if that name is taken): never deletes, never replaces another file. A
// symlink's target is what is moved, so the next writeFileAtomically puts a fresh
// file where the link points. When this fails, do not write the file this run:
// that would replace the only copy of what the player had.
struct SetAside {
  std::filesystem::path aside;  // where it went, when error is empty
  std::string error;
};
SetAside setAside(const std::filesystem::path& file);

}  // namespace engine
