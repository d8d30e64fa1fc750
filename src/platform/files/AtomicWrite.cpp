#include "platform/files/AtomicWrite.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;

std::string failure(const std::string& step, const fs::path& path) {
  return step + " " + path.string() + ": " + std::generic_category().message(errno);
}

std::optional<std::string> writeAll(int fd, std::string_view text, const fs::path& path) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return failure("write", path);
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

// A leftover from a crash mid-write, or something planted: unlink removes the name
// itself, never what a symlink points to.
int createExclusive(const fs::path& temp) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, 0666);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0666);
  return fd;
}

// Puts the temporary file in place of the old one in a single step. Swapping the two
// and then deleting the old one under the temporary name is as atomic as renaming over
// it, and on ext4 it skips the writeback a rename over an existing file forces (more than
// 100 µs a save). Without an old regular file, or where swapping is unsupported, a plain
// rename does it.
std::optional<std::string> replaceWith(const fs::path& file, const fs::path& temp) {
  struct stat old {};
  if (::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temp.c_str());
    return std::nullopt;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) return failure("rename to " + file.string() + " from", temp);
  return std::nullopt;
}

// Makes the rename itself durable; without it a power cut can bring back the old file.
std::optional<std::string> fsyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failure("open folder", folder);
  std::optional<std::string> error;
  if (::fsync(fd) != 0 && errno != EINVAL) error = failure("fsync folder", folder);
  ::close(fd);
  return error;
}

}  // namespace

std::variant<fs::path, std::string> resolveLinks(const fs::path& file) {
  fs::path path = file;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() != fs::file_type::symlink) return path;
    fs::path target = fs::read_symlink(path, error);
    if (error) return "cannot read the link " + path.string() + ": " + error.message();
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return file.string() + ": more than " + std::to_string(kMaxLinks) + " symbolic links in a row";
}

fs::path temporaryPathFor(const fs::path& target) {
  fs::path temp = target;
  temp += ".tmp";
  return temp;
}

std::optional<std::string> writeFileAtomically(const fs::path& file, std::string_view text, Durability durability) {
  auto resolved = resolveLinks(file);
  if (const std::string* error = std::get_if<std::string>(&resolved)) return *error;
  const fs::path target = std::get<fs::path>(resolved);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code folderError;
  fs::create_directories(folder, folderError);
  if (folderError) return "create folder " + folder.string() + ": " + folderError.message();

  const fs::path temp = temporaryPathFor(target);
  const int fd = createExclusive(temp);
  if (fd < 0) return failure("create", temp);
  std::optional<std::string> error = writeAll(fd, text, temp);
  if (!error && durability == Durability::Fsync && ::fsync(fd) != 0) error = failure("fsync", temp);
  if (::close(fd) != 0 && !error) error = failure("close", temp);
  if (!error) error = replaceWith(target, temp);
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  return durability == Durability::Fsync ? fsyncFolder(folder) : std::nullopt;
}

SetAside setAside(const fs::path& link) {
  const auto resolved = resolveLinks(link);
  if (const std::string* error = std::get_if<std::string>(&resolved)) return {{}, *error};
  const fs::path& file = std::get<fs::path>(resolved);
  const std::string base = file.string() + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::path aside = base;
  for (int n = 2;; ++n) {
    // RENAME_NOREPLACE: a file set aside earlier in the same second is never replaced.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return {aside, {}};
    if (errno == EINVAL) {
      // A file system without RENAME_NOREPLACE: look first, then rename.
      std::error_code ignored;
      if (fs::symlink_status(aside, ignored).type() == fs::file_type::not_found) {
        if (::rename(file.c_str(), aside.c_str()) == 0) return {aside, {}};
        return {aside, std::generic_category().message(errno)};
      }
    } else if (errno != EEXIST || n > 1000) {
      return {aside, std::generic_category().message(errno)};
    }
    aside = base + '-' + std::to_string(n);
  }
}

}  // namespace engine
