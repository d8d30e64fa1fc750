/*
 * Opens a path, checks what the open descriptor refers to and reads it to the end under a byte
 * cap, giving back a status with either the text or a reason. The checks run in order: open, kind,
 * reported size, then the bytes as they arrive. Reasons such as "is a folder, not a file" are
 * worded to follow a file name in a message.
 */
#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace engine {
namespace {

std::string errnoText() { return std::generic_category().message(errno); }

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISLNK(mode)) return "is a symbolic link, which is not followed here";
  return "is not a regular file";
}

FileText refused(const char* why) { return {FileText::Status::Refused, {}, why}; }

FileText failed(std::string why) { return {FileText::Status::Failed, {}, std::move(why)}; }

FileText tooLarge(std::size_t size, std::size_t maxBytes) {
  return failed("is " + describeSize(size) + ", more than the " + describeSize(maxBytes) + " allowed");
}

}  // namespace

std::string describeSize(std::size_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  char text[32];
  // For example, 3145728 bytes are 3072 KiB, which is past 1024, so the second branch prints "3.0
  // MiB".
  const double kib = static_cast<double>(bytes) / 1024.0;
  if (kib < 1024) {
    std::snprintf(text, sizeof text, "%.1f KiB", kib);
  } else if (kib < 1024.0 * 1024.0) {
    std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f GiB", kib / (1024.0 * 1024.0));
  }
  return text;
}

FileText readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, Links links) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (links == Links::Refuse) flags |= O_NOFOLLOW;
  const int fd = ::open(file.c_str(), flags);
  if (fd < 0) {
    // An empty FileText has the status Absent. A dangling link that is followed also ends here,
    // since open reports ENOENT for it.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    if (errno == ELOOP && links == Links::Refuse) return refused(kindOf(S_IFLNK));
    // The text is taken before stat can overwrite errno. stat is asked because a socket, for one,
    // cannot be opened at all, and its kind says more than the error does.
    const std::string why = errnoText();
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return refused(kindOf(info.st_mode));
    return failed("cannot open it: " + why);
  }
  struct stat info {};
  // fstat looks at the open descriptor and not at the path, so the file that is checked is the one
  // that is read, even if the path is renamed in between.
  if (::fstat(fd, &info) != 0) {
    const std::string why = errnoText();
    ::close(fd);
    return failed("cannot read it: " + why);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return refused(kindOf(info.st_mode));
  }
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return tooLarge(static_cast<std::size_t>(info.st_size), maxBytes);
  }
  FileText read{FileText::Status::Read, {}, {}};
  read.text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  // Reads to the end of the file and not just st_size bytes: the size can change meanwhile, and
  // regular files under /proc commonly report 0.
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) {
      // The assignment replaces the whole result, so text read so far is dropped and a partial
      // file is never returned as Read.
      read = failed("cannot read it: " + errnoText());
      break;
    }
    if (got == 0) break;
    // The file may grow while it is read: the cap holds for what is read, too.
    if (read.text.size() + static_cast<std::size_t>(got) > maxBytes) {
      read = tooLarge(read.text.size() + static_cast<std::size_t>(got), maxBytes);
      break;
    }
    read.text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return read;
}

}  // namespace engine
