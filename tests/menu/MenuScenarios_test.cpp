// The menu scenarios through the real binary and its script driver.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "support/EngineFixture.h"

namespace {

// Runs the game binary as a child process on a text script and checks the JSON it prints. Each
// output line becomes one entry in answers, in the order the script asked, so adding a print to a
// scenario shifts the indexes after it. The preference file is passed in by the caller, which lets
// two runs share one store. Tests check the exit status and the number of answers with ASSERT
// before they index into them.
struct ScriptRun {
  int status;
  std::vector<engine::Json> answers;
  std::string err;
};

// The script and both output streams live in a scratch directory local to the call, so everything
// is read into the result before returning. The child's error text is kept to explain a bad
// status.
ScriptRun runScript(const std::string& script, const std::filesystem::path& prefs) {
  testing_support::TempDir scratch;
  auto in = scratch.path() / "in.txt", out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the child starts.
  std::ofstream(in) << script;
  std::string cmd = std::string(STUNTWAY_BINARY) + " --headless --script " + in.string() + " --prefs " +
                    prefs.string() + " > " + out.string() + " 2> " + err.string();
  // The result is a wait status, not an exit code. A normal exit is unpacked with WEXITSTATUS, and
  // a child ended by a signal is reported as -1.
  int raw = std::system(cmd.c_str());
  ScriptRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, {}, {}};
  std::ifstream lines(out);
  for (std::string line; std::getline(lines, line);) run.answers.push_back(engine::Json::parse(line));
  std::stringstream e;
  e << std::ifstream(err).rdbuf();
  run.err = e.str();
  return run;
}

// A file that cannot be opened gives an empty script, with no error raised here.
std::string scenario(const std::string& name) {
  std::stringstream s;
  s << std::ifstream(std::string(STUNTWAY_SCENARIOS_DIR) + "/" + name).rdbuf();
  return s.str();
}

TEST(MenuScenarios, FirstRunFromTitleToALevel) {
  testing_support::TempDir dir;
  ScriptRun r = runScript(scenario("menu_first_run.txt"), dir.path() / "prefs.json");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.answers.size(), 14u);
  const auto& a = r.answers;
  EXPECT_EQ(a[0]["text"], "STUNTWAY");
  EXPECT_EQ(a[1]["scene"], "MainMenu");
  EXPECT_EQ(a[2]["interactable"], true);
  EXPECT_EQ(a[3]["activeInHierarchy"], true) << "car 1 is locked";
  EXPECT_EQ(a[4]["text"], "0/5");
  EXPECT_EQ(a[5]["interactable"], false);
  EXPECT_EQ(a[6]["activeInHierarchy"], true);
  EXPECT_EQ(a[7]["text"], "AVAILABLE");
  EXPECT_EQ(a[8]["text"], "LOCKED");
  EXPECT_EQ(a[9]["size"][1], 338.3709f) << "the chosen level is enlarged";
  EXPECT_EQ(a[10]["activeInHierarchy"], true) << "loading panel";
  // Together with the next check this brackets the delay: the scene changes somewhere between 1.9
  // and 2.1 seconds after play.
  EXPECT_EQ(a[11]["scene"], "MainMenu") << "1.9 s after play";
  EXPECT_EQ(a[12]["scene"], "Game") << "2.1 s after play";
  EXPECT_EQ(a[13]["prefs"]["MySelectedCar"]["value"], 0);
  EXPECT_EQ(a[13]["prefs"]["playerX"]["value"], 0.0f);
  EXPECT_EQ(a[13]["prefs"]["selectedLevel"]["value"], 0);
}

TEST(MenuScenarios, RewardFlagsStaySetUntilAVideoPays) {
  testing_support::TempDir dir;
  ScriptRun r = runScript(scenario("menu_rewards.txt"), dir.path() / "prefs.json");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.answers.size(), 4u);
  // Answers 0 and 2 are the same flags printed at two moments, and they must not differ.
  for (int i : {0, 2}) {
    EXPECT_EQ(r.answers[i]["carUpgradeVideo"], true) << i;
    EXPECT_EQ(r.answers[i]["carUnlockVideo"], false) << i;
    EXPECT_EQ(r.answers[i]["levelUnlockVideo"], true) << i;
  }
  EXPECT_EQ(r.answers[1]["text"], "0/19");
  EXPECT_EQ(r.answers[3]["value"], 0.1f) << "no upgrade was paid";
}

TEST(MenuScenarios, VolumesPersistIntoTheNextLaunch) {
  testing_support::TempDir dir;
  ScriptRun first = runScript(scenario("menu_volumes.txt"), dir.path() / "prefs.json");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(first.answers.size(), 4u);
  EXPECT_EQ(first.answers[0]["volume"], 0.3f);
  EXPECT_EQ(first.answers[1]["volume"], 0.55f);
  EXPECT_EQ(first.answers[2]["prefs"]["music"]["value"], 0.3f);
  EXPECT_EQ(first.answers[2]["prefs"]["sfx"]["value"], 0.55f);
  EXPECT_EQ(first.answers[3]["activeInHierarchy"], true);

  // Same preference file, new process: the values can only have come from what the first run
  // saved.
  ScriptRun again = runScript("seconds 1.6\nprint musicSlider\nprint sfxSlider\nprint mainMenuMusic\n", dir.path() / "prefs.json");
  ASSERT_EQ(again.status, 0) << again.err;
  ASSERT_EQ(again.answers.size(), 3u);
  EXPECT_EQ(again.answers[0]["value"], 0.3f);
  EXPECT_EQ(again.answers[1]["value"], 0.55f);
  EXPECT_EQ(again.answers[2]["volume"], 0.3f);
}

}  // namespace
