/*
 * Reads, replaces and sets aside whole files through POSIX and filesystem calls, handing file
 * errors back in the results. A write runs in a fixed order: create a temporary file, fill it,
 * sync it, close it, rename it over the target, then sync the folder. An error before or at the
 * rename leaves the target as it was.
 */
#include "progress/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game::files {

namespace fs = std::filesystem;

namespace {
// Reads errno, so it must be called straight after the system call that failed.
std::string failure(const std::string& step, const fs::path& path) {
  return step + " " + path.string() + ": " + std::strerror(errno);
}
}  // namespace

ReadResult readSmallFile(const fs::path& file, std::size_t maxBytes) {
  ReadResult result;
  // O_NOFOLLOW | O_NONBLOCK: a link or a fifo planted in the data folder neither redirects nor hangs the read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) {
      result.missing = true;
    } else {
      result.problem = std::strerror(errno);
    }
    return result;
  }
  struct stat info {};
  // Checking the open descriptor instead of the path ensures that the file checked is the one
  // read, even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.problem = "not a regular file";
  } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    result.problem = "too large (" + std::to_string(info.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")";
  } else {
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    // read may deliver less than asked, so each pass continues at got. A return of 0 means the
    // file shrank after fstat and ends as a problem; an empty file skips the loop and yields an
    // empty string.
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == bytes.size()) {
      result.bytes = std::move(bytes);
    } else {
      result.problem = "read stopped after " + std::to_string(got) + " bytes";
    }
  }
  ::close(fd);
  return result;
}

std::optional<std::string> writeAtomically(const fs::path& file, std::string_view bytes) {
  // A bare file name has an empty parent path, so the current folder stands in for it.
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code folderError;
  fs::create_directories(folder, folderError);
  if (folderError) return "create folder " + folder.string() + ": " + folderError.message();
  // The temporary file sits beside the target because rename cannot cross file systems.
  fs::path temp = file;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return failure("create", temp);
  std::optional<std::string> error;
  while (!bytes.empty() && !error) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = failure("write", temp);
    else bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // The contents must be on disk before the rename, or a crash could leave the final name on
  // incomplete data.
  if (!error && ::fsync(fd) != 0) error = failure("fsync", temp);
  // Closes even after an earlier error, which is then the one reported.
  if (::close(fd) != 0 && !error) error = failure("close", temp);
  if (!error && ::rename(temp.c_str(), file.c_str()) != 0) error = failure("rename to " + file.string() + " from", temp);
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  // Makes the rename itself durable.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

fs::path moveAside(const fs::path& file) {
  fs::path aside = file;
  aside += ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code error;
  fs::rename(file, aside, error);
  return error ? fs::path{} : aside;
}

}  // namespace game::files
