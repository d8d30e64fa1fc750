/*
 * Builds the app and its script driver over a temporary preference file, then starts a level
 * purely through script commands.
 */
#include "support/HeadlessGame.h"

#include <string>

#include "app/CourseCommands.h"

namespace testing_support {

HeadlessGame::HeadlessGame() {
  game::Options options;
  options.headless = true;
  options.prefsPath = (dir_.path() / "prefs.json").string();
  app_ = std::make_unique<game::App>(options);
  driver_ = std::make_unique<game::ScriptDriver>(*app_, out_, err_);
  game::addCourseCommands(*driver_, app_->engine());
}

void HeadlessGame::driveLevel(int level, std::optional<int> car) {
  driver_->execute("frames 1");  // the loading scene wakes the progress store
  // The choices are stored before the scene command, so they are in place when the level loads;
  // without a car the stored one stands.
  driver_->execute("pref set selectedLevel int " + std::to_string(level));
  if (car) driver_->execute("pref set MySelectedCar int " + std::to_string(*car));
  driver_->execute("scene Game");
  driver_->execute("autopilot on");
}

}  // namespace testing_support
