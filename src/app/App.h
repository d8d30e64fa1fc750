#pragma once
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "platform/core/Engine.h"

namespace game {

// The program around the game: the engine with its systems, the scenes, and
// the frame loop (headless, scripted or windowed).
class ScriptDriver;

class App {
 public:
  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
  // A stall (a dragged window, a breakpoint) counts as one long frame at most.
  static constexpr double kMaxFrameTime = 0.1;

  explicit App(const Options& options);
  ~App();

  engine::Engine& engine() { return *engine_; }
  const Options& options() const { return options_; }

  int run();
  // One frame; false once the run must stop (quit, or a signal).
  bool frame(double dt);
  // The exit status a stop asks for: 128 + signal, or 0 for a quit.
  int stopStatus() const;

  // Gives a script driver the game's own commands (ads, autopilot, records, ...)
  // beside its generic ones.
  void addGameCommands(ScriptDriver& driver);

  // SIGINT and SIGTERM end the run at the end of the current frame; a second one at once.
  static void installSignalHandlers();
  static int pendingSignal();

  // Adds the render system; false (with a line on stderr) when no window can be made.
  bool openWindow();

 private:
  void build(const std::filesystem::path& prefsPath);
  std::filesystem::path chosenStorePath() const;
  std::filesystem::path demoStorePath();
  void pressPlay(int levelIndex);
  // Runs frames until the level controller of "Game" is there; false if it never comes.
  bool runUntilLevelStarts();
  int runScript();
  int runHeadlessDemo();
  int runWindowed();

  Options options_;
  std::unique_ptr<engine::Engine> engine_;
  std::filesystem::path demoDir_;  // the demo's own store, removed at the end
};

}  // namespace game
