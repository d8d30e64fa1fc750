/*
 * Sums resident bytes by category while streaming /proc/self/smaps: a mapping's first line sets
 * the name and the sharing flag, and the Rss line after it is added to exactly one total. Peak and
 * resident come from /proc/self/status, malloc's own figure from mallinfo2(). A file that cannot
 * be opened leaves its totals at zero.
 */
#include "platform/device/ProcessMemory.h"

#include <malloc.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace engine {

namespace {

bool isDriverCode(const std::string& path) {
  return path.find("/libLLVM") != std::string::npos || path.find("_dri.so") != std::string::npos ||
         path.find("/libgallium") != std::string::npos;
}

std::size_t kilobytesAfter(const std::string& line) {
  // "VmRSS: 2048 kB" gives 2097152; text with no number after the colon gives 0.
  std::istringstream in(line.substr(line.find(':') + 1));
  std::size_t kb = 0;
  in >> kb;
  return kb * 1024;
}

// A mapping's first line: "start-end perms offset device inode   [path]".
bool isMappingLine(const std::string& line) {
  // Field names can start with a hex digit too: in "AnonHugePages: 0 kB" the dash is npos, which
  // is not below the space, so the line is rejected.
  const auto dash = line.find('-'), space = line.find(' ');
  return !line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && dash < space;
}

}  // namespace

ProcessMemory ProcessMemory::read() {
  ProcessMemory m;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) m.peak = kilobytesAfter(line);
    if (line.rfind("VmRSS:", 0) == 0) m.resident = kilobytesAfter(line);
  }
  std::error_code ignored;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ignored).string();

  std::ifstream maps("/proc/self/smaps");
  std::string name;
  bool sharedMapping = false;
  for (std::string line; std::getline(maps, line);) {
    if (isMappingLine(line)) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode;
      fields >> range >> perms >> offset >> device >> inode;
      // Cleared first because getline() leaves the previous name in place when the mapping has no
      // path.
      name.clear();
      std::getline(fields >> std::ws, name);
      sharedMapping = perms.size() > 3 && perms[3] == 's';
      continue;
    }
    if (line.rfind("Rss:", 0) != 0) continue;
    const std::size_t bytes = kilobytesAfter(line);
    // The order of the tests matters: shared mappings must be caught before the empty-name test,
    // and [heap] before other bracketed names, or both would count as anonymous.
    if (sharedMapping && (name.rfind("/SYSV", 0) == 0 || name.rfind("/dev/shm/", 0) == 0 || name.empty())) {
      m.shared += bytes;
    } else if (name == "[heap]") {
      m.heap += bytes;
    } else if (name.empty() || name[0] == '[') {
      m.anonymous += bytes;
    } else if (isDriverCode(name)) {
      m.driverCode += bytes;
    } else if (name == program) {
      m.program += bytes;
    } else {
      m.libraries += bytes;
    }
  }
  const struct mallinfo2 heaps = mallinfo2();
  m.mallocInUse = heaps.uordblks + heaps.hblkhd;  // small blocks in the heaps, and large ones mapped alone
  return m;
}

}  // namespace engine
