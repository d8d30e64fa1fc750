#pragma once
// Reading a whole file the safe way: only a regular file is read (a folder, FIFO,
// socket or device is refused without blocking), and never more than a size cap,
// so a 3 GB file or /dev/zero cannot exhaust memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileText {
  enum class Status {
    Read,     // text holds the whole file
    Absent,   // no such file (or a parent is not a folder): nothing to lose
    Refused,  // there is something, but not a regular file: leave it alone
    Failed,   // a regular file that cannot be read, or is larger than allowed
  };
  Status status = Status::Absent;
  std::string text;
  std::string problem;  // for Refused and Failed: "is a folder", "is 3.0 MiB, more than the 1.0 MiB allowed"
};

enum class Links { Follow, Refuse };

// With Links::Refuse a symbolic link at `file` itself is Refused.
FileText readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, Links links = Links::Follow);

// "1.5 MiB", "300 bytes": sizes in messages.
std::string describeSize(std::size_t bytes);

}  // namespace engine
