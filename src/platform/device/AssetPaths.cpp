#include "platform/device/AssetPaths.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

namespace engine {

namespace {
// A folder counts as the assets folder only if it holds the levels, so a stray
// empty `assets` folder next to the binary is not taken for it.
bool holdsAssets(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "levels", error);
}
}  // namespace

std::filesystem::path findAssetsDirectory(const std::filesystem::path& binary, const char* overridePath) {
  if (overridePath && *overridePath) return overridePath;
  const std::filesystem::path folder = binary.parent_path();
  for (const std::filesystem::path& candidate : {folder / ".." / "share" / "stuntway" / "assets", folder / "assets"}) {
    if (holdsAssets(candidate)) return candidate.lexically_normal();
  }
  return folder / "assets";
}

const std::filesystem::path& assetsDirectory() {
  static const std::filesystem::path found = [] {
    std::error_code error;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path result = findAssetsDirectory(binary, std::getenv("STUNTWAY_ASSETS"));
    if (!holdsAssets(result)) {
      std::cerr << "stuntway: no game data at " << result.string()
                << " (expected share/stuntway/assets beside the binary's folder, or set STUNTWAY_ASSETS)\n";
    }
    return result;
  }();
  return found;
}

}  // namespace engine
