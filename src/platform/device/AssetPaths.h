#pragma once
// Where the game's shipped data (levels, data records) lives. The program finds it
// next to its own binary, so an installed copy and a build tree both run from any
// working directory and no build-time path is baked in.
#include <filesystem>
#include <string>

namespace engine {

// The assets folder: `$STUNTWAY_ASSETS` when set; otherwise, for a binary in BIN,
// `BIN/../share/stuntway/assets` (an installed copy), then `BIN/assets` (a build
// tree, where the build links it). Found once per run.
const std::filesystem::path& assetsDirectory();

// What assetsDirectory() would return for a binary at `binary` (for tests).
std::filesystem::path findAssetsDirectory(const std::filesystem::path& binary, const char* overridePath);

}  // namespace engine
