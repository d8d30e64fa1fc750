#include "app/Options.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "app/AdCommands.h"

namespace game {

const char* scriptHelp() {
  return R"(Stuntway script commands (one per line; '#' starts a comment):
  frames N                 run N frames
  seconds S                run frames until S seconds of unscaled time have passed
  dt S                     frame time for later frames (default 1/60)
  scene NAME               load the scene and run until it is loaded
  click NAME               click the button NAME as a pointer would, then run one frame
  slide NAME VALUE         move the slider (or dropdown, or scroll view) NAME, then run one frame
  press NAME / release NAME   hold / let go a control such as gasPedal, then run one frame
  key KEY down|up          a keyboard key (e.g. Up, W, Space, Escape), then run one frame
  print NAME               the object's state as JSON
  state                    scene, time scale, times, frame, camera mode, run time, car
  prefs                    every stored key with its type and value
  pref set KEY int|float|string VALUE
  pref delete KEY
  device network on|off | device os TEXT | device memory MB | device screen W H
  device links             {"links": [{"url", "opened"}, ...]}: every link the game asked to open so far
  device intents           {"intents": [{"action", "type", "extras"}, ...]}: every intent sent (share)
  device link-fail on|off  every link open fails (a desktop with no browser or store)
  log                      debug-log lines since the last 'log'
  autopilot on|off         the autopilot drives the level's racing line (pressing the on-screen controls)
  records                  the best times file (records.json) as JSON
  ghost on|off             show or hide the best run's ghost car
  teleport X Y Z           put the car there, standing still (QA)
  screenshot PATH          draw the current frame and save it as a PNG (opens an offscreen window)
NAME is an object's name, or a path A/B/C of names from a root object.
Queries print one JSON object per line. A bad line stops the run with exit status 2.
)";
}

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
    std::cout << scriptHelp() << adScriptHelp();
    return 0;
  }
  if (*levelOption) options.level = level;
  if (*carOption) options.car = car;
  if (*adsOption) options.adsFill = ads == "on";
  return std::nullopt;
}

}  // namespace game
