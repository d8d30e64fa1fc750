#pragma once
#include <optional>
#include <string>

namespace game {

struct Options {
  bool headless = false;
  std::string script;  // "-" reads standard input
  std::string prefsPath;
  std::string logLevel = "error";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool mute = false;
  bool fps = false;
  std::optional<bool> adsFill;  // simulated ad fill; unset: off headless, on in a window
  std::optional<int> level;  // 1-based level to start directly
  std::optional<int> car;    // car index 0-2 for a direct start
  std::string verify;        // a ghost file to replay and check
  bool parTimes = false;     // drive every level with the autopilot and print its times
  std::optional<int> levelShot;  // 1-based level to take a picture of, into levelShotFile
  std::string levelShotFile;
};

// Parses the command line. Returns an exit status when the program should stop
// at once (help printed: 0; a bad flag or value: 2, with a one-line message).
std::optional<int> parseOptions(int argc, char** argv, Options& options);

// The script driver's commands, as `--help-script` prints them.

}  // namespace game
