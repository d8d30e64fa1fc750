// Whole levels through the real program and its script driver, as QA runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "support/EngineFixture.h"

namespace {

using engine::Json;

struct ScriptRun {
  // Stays at -1 when the program ends in some way other than a normal exit, such as by a signal.
  int status = -1;
  std::vector<Json> answers;  // one per query line
  std::string err;
};

// Runs tests/scenarios/NAME on a fresh store.
ScriptRun scenario(const std::string& name) {
  testing_support::TempDir scratch;
  const auto out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
  // Standard output and error go to separate files, so that messages do not land among the
  // answers, which are parsed as JSON line by line.
  const std::string cmd = std::string(STUNTWAY_BINARY) + " --headless --script " + STUNTWAY_SCENARIOS_DIR + "/" + name +
                          " --prefs " + (scratch.path() / "prefs.json").string() + " > " + out.string() + " 2> " +
                          err.string();
  // std::system returns a wait status, not the exit code: on Linux an exit with 3 arrives as 768.
  // The macros below take it apart.
  const int raw = std::system(cmd.c_str());
  ScriptRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream lines(out);
  // Answers keep the order of the script's queries, so the tests address them by position. Adding
  // or removing a query in a script shifts the indices after it.
  for (std::string line; std::getline(lines, line);) run.answers.push_back(Json::parse(line));
  std::stringstream e;
  e << std::ifstream(err).rdbuf();
  run.err = e.str();
  return run;
}

TEST(LevelScenario, PauseResumeAndRestart) {
  ScriptRun r = scenario("level_pause_restart.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  // The count is asserted before any indexing, and a failure prints what the program wrote to its
  // error output.
  ASSERT_EQ(r.answers.size(), 12u) << r.err;
  EXPECT_EQ(r.answers[0]["text"], "LEVEL 2");
  EXPECT_EQ(r.answers[1]["timeScale"], 1.0);
  EXPECT_EQ(r.answers[1]["cameraMode"], 0);
  EXPECT_EQ(r.answers[2]["timeScale"], 0.0) << "paused";
  EXPECT_EQ(r.answers[3]["active"], true) << "the pause panel";
  // Both answers were taken during the pause, so equal values mean that no game time passed
  // between them.
  EXPECT_EQ(r.answers[4]["gameTime"], r.answers[2]["gameTime"]) << "game time stands still while paused";
  EXPECT_EQ(r.answers[5]["timeScale"], 1.0) << "resumed";
  EXPECT_EQ(r.answers[6]["active"], true) << "the driving interface is back";
  EXPECT_EQ(r.answers[7]["active"], true) << "the loading cover while leaving";
  EXPECT_EQ(r.answers[8]["timeScale"], 1.0) << "the restarted level runs";
  EXPECT_EQ(r.answers[9]["text"], "LEVEL 2");
  EXPECT_EQ(r.answers[10]["active"], false) << "a fresh level, no cover";
  EXPECT_EQ(r.answers[11]["prefs"]["playerX"]["value"], 0.0) << "restart clears the checkpoint";
}

TEST(LevelScenario, FinishingUnlocksTheNextLevel) {
  ScriptRun r = scenario("level_finish.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.answers.size(), 7u) << r.err;
  EXPECT_EQ(r.answers[0]["prefs"]["unlockedLevels"]["value"], 1);
  EXPECT_EQ(r.answers[1]["active"], true) << "the completion panel";
  // Only checked for not being empty, so the test does not depend on the wording.
  EXPECT_FALSE(r.answers[2]["text"].get<std::string>().empty()) << "the praise text";
  EXPECT_EQ(r.answers[3]["scene"], "Game");
  EXPECT_EQ(r.answers[4]["text"], "LEVEL 2");
  // The stored index counts from zero, so 1 here goes with the "LEVEL 2" label above.
  EXPECT_EQ(r.answers[5]["prefs"]["selectedLevel"]["value"], 1);
  const auto& log = r.answers[6]["log"];
  EXPECT_NE(std::find(log.begin(), log.end(), "Selected level on trigger in level complete"), log.end());
  // Whole log lines are compared. This one names index 0, the level just finished, although the
  // stored selection is already 1.
  EXPECT_NE(std::find(log.begin(), log.end(), "Selected level0"), log.end());
}

}  // namespace
