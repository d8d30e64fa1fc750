// A level driven by the autopilot through the script driver, as a player would
// drive it: the run timer, the records file, the ghost and its replay.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/CourseCommands.h"
#include "app/RecordsCommands.h"
#include "app/RunVerifier.h"
#include "app/ScriptDriver.h"
#include "level/GhostCar.h"
#include "level/GhostRecorder.h"
#include "level/RunProof.h"
#include "level/RunResult.h"
#include "level/RunTimer.h"
#include "platform/files/RegularFile.h"
#include "progress/RecordsBook.h"
#include "scenes/course/Autopilot.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 1;  // level 2: short, no opening fly-over

class RunRecords : public ::testing::Test {
 protected:
  // A game of its own on the test's data folder; one at a time, as the engine allows.
  struct Game {
    explicit Game(const fs::path& folder) : app(optionsFor(folder)), driver(app, out, err) {
      RunProof::program = STUNTWAY_BINARY;  // best runs are proved by the game's own --verify
      addCourseCommands(driver, app.engine());
      addRecordsCommands(driver);
      driver.execute("frames 1");
    }
    static Options optionsFor(const fs::path& folder) {
      Options o;
      o.headless = true;
      o.prefsPath = (folder / "prefs.json").string();
      return o;
    }
    void startLevel() {
      driver.execute("pref set selectedLevel int " + std::to_string(kLevel));
      driver.execute("scene Game");
    }
    // Drives to the finish and on until the completion panel shows.
    void autopilotToFinish() {
      driver.execute("autopilot on");
      for (int i = 0; i < 120 && !(RunTimer::instance && RunTimer::instance->finishStep()); ++i) driver.execute("seconds 0.5");
      driver.execute("seconds 2.5");
    }
    std::string text(const std::string& name) { return driver.resolve(name).getComponent<engine::Text>()->text; }
    bool active(const std::string& name) { return driver.resolve(name).activeInHierarchy(); }

    std::ostringstream out, err;
    App app;
    ScriptDriver driver;
  };

  fs::path ghostFile() const { return dir_.path() / "ghosts" / "02.ghost"; }
  Ghost storedGhost() const {
    const engine::FileText read = engine::readRegularFile(ghostFile(), RecordsBook::kMaxGhostBytes);
    const GhostDecode decoded = decodeGhost(read.text);
    EXPECT_TRUE(decoded.ghost) << decoded.problem;
    return decoded.ghost.value_or(Ghost{});
  }

  testing_support::TempDir dir_;
};

TEST_F(RunRecords, AFinishedRunIsKeptWithItsMedalAndShownOnTheCompletionPanel) {
  Game game(dir_.path());
  game.startLevel();
  game.autopilotToFinish();
  const auto& record = RecordsBook::current().level(kLevel);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->medal, Medal::Gold);
  EXPECT_EQ(game.text("runTimeText"), "TIME " + formatRunTime(record->bestTime));
  EXPECT_EQ(game.text("bestTimeText"), "BEST " + formatRunTime(record->bestTime));
  EXPECT_EQ(game.text("medalText"), "GOLD MEDAL");
  EXPECT_TRUE(game.active("newBestText"));
  EXPECT_EQ(game.text("runTimer"), formatRunTime(record->bestTime));  // the clock stopped at the finish
  EXPECT_TRUE(fs::exists(ghostFile()));

  // A slower second run sets nothing and says nothing of a new best.
  game.driver.execute("autopilot off");
  game.driver.execute("click RestartButton");
  game.driver.execute("seconds 4.5");  // standing at the start while the clock is not yet running
  EXPECT_EQ(game.text("runTimer"), "0:00.00");
  game.driver.execute("press brakePedal");  // backing off the line first
  game.driver.execute("seconds 1");
  game.driver.execute("release brakePedal");
  game.autopilotToFinish();
  EXPECT_FALSE(game.active("newBestText"));
  EXPECT_EQ(RecordsBook::current().level(kLevel)->bestTime, record->bestTime);
}

TEST_F(RunRecords, TheRunClockStandsStillWhilePaused) {
  Game game(dir_.path());
  game.startLevel();
  game.driver.execute("press gasPedal");
  game.driver.execute("seconds 2");
  game.driver.execute("click pauseButton");
  const double paused = RunTimer::instance->seconds();
  game.driver.execute("seconds 3");
  EXPECT_EQ(RunTimer::instance->seconds(), paused);
  game.driver.execute("click ResumeButton");
  game.driver.execute("seconds 1");
  EXPECT_NEAR(RunTimer::instance->seconds(), paused + 1, 0.05);
}

TEST_F(RunRecords, TheBestRunVerifiesAndOneFlippedControlIsCaughtWhereItActs) {
  {
    Game game(dir_.path());
    game.startLevel();
    game.driver.execute("press gasPedal");  // a pause mid-run is part of what the replay must repeat
    game.driver.execute("seconds 1");
    game.driver.execute("click pauseButton");
    game.driver.execute("seconds 0.5");
    game.driver.execute("click ResumeButton");
    game.driver.execute("release gasPedal");
    game.driver.execute("dt 0.013");  // frames of another length, as a window gives
    game.autopilotToFinish();
  }
  Ghost ghost = storedGhost();
  const Verdict good = verifyGhost(ghost);
  EXPECT_TRUE(good.reproduced) << good.message;
  EXPECT_EQ(good.replayedTime, ghost.runTime());

  // Early on, pulling away from the start: the wheels are on the road, so the gas acts at once.
  const std::size_t flipped = ghost.runStartStep + 5;
  GhostControls& controls = ghost.steps[flipped].controls;
  controls.gas = controls.gas > 0 ? 0.0f : 1.0f;
  const Verdict bad = verifyGhost(ghost);
  EXPECT_FALSE(bad.reproduced);
  // The control acts in its step; the car is elsewhere from the next one on.
  EXPECT_EQ(bad.divergedAtStep, flipped + 1) << bad.message;
  EXPECT_NE(bad.message.find("step " + std::to_string(flipped + 1)), std::string::npos) << bad.message;
}

TEST_F(RunRecords, ARunWhoseReplayPartsFromItIsNotKeptAsABestTime) {
  Game game(dir_.path());
  game.startLevel();
  // A run as a tampered game would hand it over: one control differs from what the car did.
  GhostRecorder::onSealed = [](const Ghost& run) {
    Ghost forged = run;
    forged.steps[forged.runStartStep + 5].controls.gas = 0;
    RunResult::instance->settle(forged);
  };
  game.autopilotToFinish();
  EXPECT_FALSE(RecordsBook::current().level(kLevel));
  EXPECT_FALSE(fs::exists(ghostFile()));
  EXPECT_FALSE(game.active("newBestText"));
  ASSERT_FALSE(game.app.engine().log().errors().empty());
  EXPECT_NE(game.app.engine().log().errors().back().find("do not reproduce its time"), std::string::npos);
}

TEST_F(RunRecords, TheNextAttemptRacesTheGhostUnlessItIsSwitchedOff) {
  {
    Game game(dir_.path());
    game.startLevel();
    game.autopilotToFinish();
  }
  Game game(dir_.path());
  game.startLevel();
  ASSERT_TRUE(GhostCar::instance && GhostCar::instance->hasGhost());
  game.driver.execute("press brakePedal");  // a slow start puts the player behind
  game.driver.execute("seconds 1");
  game.driver.execute("release brakePedal");
  game.driver.execute("autopilot on");
  game.driver.execute("seconds 4");
  ASSERT_TRUE(GhostCar::instance->gap());
  EXPECT_GT(*GhostCar::instance->gap(), 0.5);
  EXPECT_EQ(game.text("ghostGap")[0], '+');

  game.driver.execute("click pauseButton");
  game.driver.execute("click ghostSwitch");
  EXPECT_FALSE(game.active("ghostGap"));
  EXPECT_FALSE(RecordsBook::current().ghostShown());
  game.driver.execute("records");
  EXPECT_NE(game.out.str().find("\"ghost\":false"), std::string::npos) << game.out.str();

  // Off from the start of the next attempt, and back on in the middle of it.
  game.driver.execute("click RestartButton");
  game.driver.execute("seconds 2.5");
  EXPECT_FALSE(game.active("ghostGap"));
  game.driver.execute("ghost on");
  game.driver.execute("press gasPedal");
  game.driver.execute("seconds 1");
  EXPECT_TRUE(game.active("ghostGap"));
  EXPECT_TRUE(GhostCar::instance->gap());
}

TEST_F(RunRecords, UnusableFilesAreSetAsideAndTheGameGoesOnWithoutThem) {
  struct Case {
    const char* what;
    std::string records, ghost;
    const char* problem;  // in the log line naming the file
  };
  Ghost otherCourse;
  otherCourse.level = kLevel;
  otherCourse.courseChecksum = 1;
  otherCourse.steps.resize(1);
  const Case cases[] = {
      {"torn records", "{\"format\": 1, \"lev", "", "records.json: not valid JSON"},
      {"a ghost cut short", "", encodeGhost(otherCourse).substr(0, 30), "02.ghost: truncated"},
      {"a ghost of another course", "", encodeGhost(otherCourse), "02.ghost: driven on another version of the course"},
  };
  for (const Case& c : cases) {
    testing_support::TempDir dir;
    fs::create_directories(dir.path() / "ghosts");
    if (!c.records.empty()) std::ofstream(dir.path() / "records.json") << c.records;
    if (!c.ghost.empty()) std::ofstream(dir.path() / "ghosts" / "02.ghost", std::ios::binary) << c.ghost;
    Game game(dir.path());
    game.startLevel();
    game.autopilotToFinish();
    std::string logged;
    for (const std::string& line : game.app.engine().log().errors()) logged += line + "\n";
    EXPECT_NE(logged.find(c.problem), std::string::npos) << c.what << ": " << logged;
    EXPECT_NE(logged.find("moved aside as"), std::string::npos) << c.what;
    // The run still counts: a fresh record and ghost replace what was set aside.
    EXPECT_TRUE(RecordsBook::current().level(kLevel)) << c.what;
    const engine::FileText stored = engine::readRegularFile(dir.path() / "ghosts" / "02.ghost", RecordsBook::kMaxGhostBytes);
    EXPECT_TRUE(decodeGhost(stored.text).ghost) << c.what;
  }
}

}  // namespace
}  // namespace game
