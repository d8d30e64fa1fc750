#pragma once
// The whole game, headless, on a store in a temporary folder, with a script driver
// that also has the autopilot's commands: where every test that drives a level of
// the real "Game" scene starts.
#include <memory>
#include <optional>
#include <sstream>

#include "app/App.h"
#include "app/ScriptDriver.h"
#include "support/EngineFixture.h"

namespace testing_support {

class HeadlessGame {
 public:
  HeadlessGame();

  // Loads "Game" for level index `level` (and, when given, car `car`) and hands
  // the wheel to the autopilot.
  void driveLevel(int level, std::optional<int> car = std::nullopt);

  game::App& app() { return *app_; }
  engine::Engine& engine() { return app_->engine(); }
  game::ScriptDriver& driver() { return *driver_; }

 private:
  TempDir dir_;
  std::unique_ptr<game::App> app_;
  std::ostringstream out_, err_;
  std::unique_ptr<game::ScriptDriver> driver_;
};

}  // namespace testing_support
