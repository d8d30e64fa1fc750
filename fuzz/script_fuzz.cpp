// Script lines, through the real driver on a fresh headless game per input: any
// line runs or is a ScriptError, never a crash. Lines that would run for long
// (many frames, scene loads) or write files (screenshots) are left out, so each
// input takes milliseconds.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/App.h"
#include "app/ScriptDriver.h"

namespace {

constexpr int kMaxLines = 12;

bool quick(const std::vector<std::string>& words) {
  if (words.empty()) return false;
  const std::string& command = words[0];
  if (command == "screenshot" || command == "scene") return false;
  if (command == "frames") return words.size() == 2 && words[1].size() <= 2;
  if (command == "seconds") return words.size() == 2 && words[1].size() <= 3 && words[1] < "1";
  return true;
}

const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "stuntway-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> lines;
  for (std::string line; lines.size() < kMaxLines && std::getline(in, line);) {
    if (quick(game::ScriptDriver::parseLine(line))) lines.push_back(line);
  }
  if (lines.empty()) return 0;
  std::filesystem::remove(scratchFolder() / "prefs.json");
  game::Options options;
  options.headless = true;
  options.prefsPath = (scratchFolder() / "prefs.json").string();
  game::App app(options);
  std::ostringstream out, err;
  game::ScriptDriver driver(app, out, err);
  for (const std::string& line : lines) {
    try {
      driver.execute(line);
    } catch (const game::ScriptError&) {
      break;  // a bad line ends a script
    }
  }
  return 0;
}
