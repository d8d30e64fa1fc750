// The hooks in the real "Game" scene: the score, the pedals and the stuck-car
// control as the player meets them, and through the script driver as QA runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/LevelFixture.h"
#include "platform/core/Json.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "vehicle/VehicleHooks.h"

namespace {

using engine::DashboardDisplay;

// Runs the hooks inside real levels and, in one test, through the game binary. The fixture tests
// install the hooks before startLevel, step the game with seconds and frames, then look at the
// restart control. Whether the car has started and how long it has stood are static members of
// DashboardDisplay, so they outlive a level and tests can set or read them directly. The scripted
// test uses no fixture: it runs a separate process and checks the JSON it prints.
class VehicleHooksInGame : public level_testing::LevelTest {
 protected:
  VehicleHooksInGame() { game::installVehicleHooks(); }
  bool restartShown() { return find("restartBtn").activeInHierarchy(); }
};

TEST_F(VehicleHooksInGame, AStandingCarThatNeverStartedGetsNoRestartControl) {
  startLevel(1);  // level 2: no cut scene, the player drives at once
  // Longer than the four seconds that bring up the control for a started car in the respawn test.
  seconds(6);
  EXPECT_FALSE(restartShown());
}

TEST_F(VehicleHooksInGame, TheSkidSoundIsAtTheStoredEffectsVolumeFromTheStart) {
  // Stored before the level loads, because the volume must be right from the start and not only
  // after a settings change.
  prefs().setFloat("sfx", 0.6f);
  startLevel(1);
  frames(2);
  auto& wheel = engine::VehicleWheel::instance;
  ASSERT_TRUE(wheel && wheel->skidSound);
  EXPECT_FLOAT_EQ(wheel->skidSound->volume, 0.6f);
}

TEST_F(VehicleHooksInGame, ANewLevelForgetsTheLastLevelsStuckCar) {
  // What a car that started and then stood still in the previous level leaves behind.
  DashboardDisplay::carStarts = true;
  // Far beyond the few seconds of standing that show the control, so a leftover value would reveal
  // it within the one second below.
  DashboardDisplay::time = 400.0f;
  startLevel(1);
  seconds(1);
  EXPECT_FALSE(restartShown()) << "on the start line, before the car has moved";
}

TEST_F(VehicleHooksInGame, ARespawnHidesTheRestartControlUntilTheCarStartsAgain) {
  startLevel(1);
  driveInto("Checkpoint1", 2, {1.5f, 0, 0});
  input().queuePress(find("gasPedal"));
  // A frame between press and release lets the press take effect before it is undone.
  frames(1);
  input().queueRelease(find("gasPedal"));
  car().getComponent<engine::VehicleController>()->canControl = false;  // it stands where it is
  carBody().setVelocity({});
  seconds(4);
  ASSERT_TRUE(restartShown()) << "stuck after starting";

  input().queueClick(find("restartBtn"));
  frames(1);
  // Checked besides the visibility: with the flag still set, the control could come back during
  // the six seconds that follow.
  EXPECT_FALSE(DashboardDisplay::carStarts);
  EXPECT_FALSE(restartShown());
  seconds(6);
  EXPECT_FALSE(restartShown()) << "still and not started again";

  input().queuePress(find("gasPedal"));
  seconds(3);
  EXPECT_TRUE(restartShown()) << "started again by the gas, and still";
}

// A status of -1 means there was no normal exit; answers holds one parsed value per line of
// standard output, in order.
struct ScriptRun {
  int status = -1;
  std::vector<engine::Json> answers;
  std::string err;
};

// Script, preferences and both outputs live in a scratch directory, so each run starts with its
// own preferences. Errors go to a separate file because every line of standard output must parse
// as JSON.
ScriptRun runScript(const std::string& script) {
  testing_support::TempDir scratch;
  const auto file = scratch.path() / "script.txt", out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
  std::ofstream(file) << script;
  const std::string cmd = std::string(STUNTWAY_BINARY) + " --headless --script " + file.string() + " --prefs " +
                          (scratch.path() / "prefs.json").string() + " > " + out.string() + " 2> " + err.string();
  const int raw = std::system(cmd.c_str());
  ScriptRun run;
  // std::system returns a wait status, not the exit code, so the code has to be extracted.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream lines(out);
  for (std::string line; std::getline(lines, line);) run.answers.push_back(engine::Json::parse(line));
  std::stringstream e;
  e << std::ifstream(err).rdbuf();
  run.err = e.str();
  return run;
}

TEST(VehicleHooksScenario, HoldingTheGasPedalDrivesAndScores) {
  const ScriptRun r = runScript(
      "frames 2\n"
      "pref set selectedLevel int 1\n"
      "pref set score int 40\n"
      "scene Game\n"
      "frames 2\n"
      "print scoreText\n"
      "press gasPedal\n"
      "seconds 5\n"
      "print scoreText\n"
      "state\n"
      "release gasPedal\n"
      "prefs\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Two prints, state and prefs give the four answers; the other commands add none. Asserted
  // before indexing.
  ASSERT_EQ(r.answers.size(), 4u) << r.err;
  EXPECT_EQ(r.answers[0]["text"], " Score 40 ");
  EXPECT_EQ(r.answers[1]["text"], " Score 60 ");
  EXPECT_GT(r.answers[2]["car"]["speed"].get<double>(), 12) << "the pedals leave a driving car free of drag";
  EXPECT_EQ(r.answers[3]["prefs"]["score"]["value"], 60);
}

}  // namespace
