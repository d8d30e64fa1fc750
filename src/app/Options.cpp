/*
 * Turns the command line into an Options value, or into an exit status when the program should
 * stop. Plain settings are bound straight to the Options fields, so their defaults stand when a
 * flag is absent. Values that need a "was it given" answer go into locals first and are copied
 * after parsing. The help exits come before the level-shot check, so --help-script wins over a bad
 * level number there.
 */
#include "app/Options.h"

#include <charconv>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/ScriptCommands.h"

namespace game {


std::optional<int> parseOptions(int argc, char** argv, Options& options) {
  CLI::App app{"Stuntway: a car-stunt driving game"};
  bool helpScript = false;
  int level = 0;
  app.add_flag("--headless", options.headless, "run without a window");
  app.add_option("--script", options.script, "run the line script FILE ('-' for standard input), in a window unless --headless");
  app.add_option("--prefs", options.prefsPath, "the preference file (default: the data folder's prefs.json)");
  app.add_option("--log-level", options.logLevel, "error, info or debug (debug echoes the game's log to stderr)")
      ->check(CLI::IsMember({"error", "info", "debug"}));
  app.add_option("--width", options.width, "window width in pixels")->check(CLI::Range(320, 16384));
  app.add_option("--height", options.height, "window height in pixels")->check(CLI::Range(240, 16384));
  app.add_flag("--fullscreen", options.fullscreen, "start in full screen (F11 toggles)");
  // The leading ! makes this a negated flag: giving --no-vsync stores false in vsync.
  app.add_flag("!--no-vsync", options.vsync, "draw as fast as possible (for measuring)");
  app.add_flag("--mute", options.mute, "silence all sound");
  app.add_flag("--fps", options.fps, "show the frame-rate counter");
  std::string ads;
  auto* adsOption = app.add_option("--ads", ads, "simulated ads fill (on) or never fill (off); default: on in a window, off headless")
                        ->check(CLI::IsMember({"on", "off"}));
  auto* levelOption = app.add_option("--level", level, "start level N (1-30) directly")->check(CLI::Range(1, 30));
  int car = 0;
  auto* carOption =
      app.add_option("--car", car, "with --level: drive car C (0-2)")->check(CLI::Range(0, 2))->needs(levelOption);
  app.add_option("--verify", options.verify, "replay FILE.ghost headless; exit 0 if it reproduces its time and final pose")
      ->check(CLI::ExistingFile);
  app.add_flag("--par-times", options.parTimes, "drive every level with the autopilot (car 0, default upgrades) and print par times");
  std::vector<std::string> shot;
  // Two values of different kinds arrive as plain strings, so the range of N is checked by hand
  // after parsing.
  auto* shotOption = app.add_option("--level-shot", shot, "N FILE: write a picture of level N (1-30) to the PNG FILE and quit")
                         ->expected(2);
  app.add_flag("--help-script", helpScript, "list the script driver's commands");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "stuntway: " << e.what() << " (see --help)\n";
    return 2;
  }
  if (helpScript) {
    std::cout << scriptHelp();
    return 0;
  }
  if (*shotOption) {
    int n = 0;
    auto [end, ec] = std::from_chars(shot[0].data(), shot[0].data() + shot[0].size(), n);
    // The whole text must be a number: "12x" stops at the x and is refused, as are "" and "31".
    if (ec != std::errc() || end != shot[0].data() + shot[0].size() || n < 1 || n > 30) {
      std::cerr << "stuntway: --level-shot: the level must be 1 to 30, got '" << shot[0] << "' (see --help)\n";
      return 2;
    }
    options.levelShot = n;
    options.levelShotFile = shot[1];
  }
  // Copied only when given, so that car 0 chosen by the user differs from no choice at all.
  if (*levelOption) options.level = level;
  if (*carOption) options.car = car;
  if (*adsOption) options.adsFill = ads == "on";
  return std::nullopt;
}

}  // namespace game
