#pragma once
// `stuntway --level-shot N FILE`: a picture of level N for designers and the
// level strip, two views side by side: the whole course from high above, and
// the road ahead as the driver sees it from the start.
#include <filesystem>

namespace game {

class App;

// Needs the app's window. Returns the exit status: 0, or 1 with a message on
// standard error when the picture cannot be made or written.
int takeLevelShot(App& app, int levelIndex, const std::filesystem::path& file);

}  // namespace game
