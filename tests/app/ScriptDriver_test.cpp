/*
 * Runs the built game as a separate process and checks its exit status, output and preference
 * file. Most tests go through runGame, which adds the headless, script and store flags and hands
 * over to runProgram, where the shell ties the three standard streams to files in a temporary
 * folder. Runs share stored values only when a test gives them the same preference path. The
 * termination test forks by itself, because it needs the process id and an input that stays open.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Json.h"
#include "support/EngineFixture.h"

namespace {

// status is the exit code, or -1 if the process did not exit normally.
struct GameRun {
  int status;
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string, so a test that must tell missing from empty
// also asks whether it exists.
std::string slurpFile(const std::filesystem::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

// Runs the real binary with the arguments and a script on standard input.
GameRun runProgram(const std::string& args, const std::string& script = "") {
  testing_support::TempDir scratch;
  auto in = scratch.path() / "script.txt", out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
  // The unnamed stream is closed at the end of this statement, so the whole script is on disk
  // before the game starts reading it.
  std::ofstream(in) << script;
  // The shell splits args, so one string can carry several flags.
  std::string cmd = std::string(STUNTWAY_BINARY) + " " + args + " < " + in.string() + " > " + out.string() + " 2> " +
                    err.string();
  int raw = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code, hence the macros. Both files are read here
  // while scratch still exists.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurpFile(out), slurpFile(err)};
}

// The script arrives on standard input, which is why errors name it <stdin>.
GameRun runGame(const std::string& script, const std::filesystem::path& prefs, const std::string& extra = "") {
  return runProgram("--headless --script - --prefs " + prefs.string() + " " + extra, script);
}

std::string scenario(const std::string& name) {
  std::stringstream s;
  s << std::ifstream(std::string(STUNTWAY_SCENARIOS_DIR) + "/" + name).rdbuf();
  return s.str();
}

TEST(ScriptDriver, ScenarioRunsAndRepeatsByteForByte) {
  // Two separate stores: with a shared one, the second run would start from what the first had
  // saved and could print something else.
  testing_support::TempDir a, b;
  GameRun first = runGame(scenario("first_run.txt"), a.path() / "prefs.json");
  GameRun second = runGame(scenario("first_run.txt"), b.path() / "prefs.json");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out.find(R"({"scene":"Loading","timeScale":1.0)"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find(R"("unlockedCars":{"type":"string","value":"0"})"), std::string::npos);
  EXPECT_NE(first.out.find(R"("music":{"type":"float","value":0.1})"), std::string::npos) << "shortest float form";
  EXPECT_NE(first.out.find(R"("selectedLevel":{"type":"int","value":4})"), std::string::npos);
}

TEST(ScriptDriver, StoredValuesSurviveARestart) {
  testing_support::TempDir dir;
  ASSERT_EQ(runGame("pref set sfx float 0.3\nframes 1\n", dir.path() / "prefs.json").status, 0);
  // This is a new process, so it can know sfx only from the file.
  GameRun again = runGame("prefs\n", dir.path() / "prefs.json");
  EXPECT_NE(again.out.find(R"("sfx":{"type":"float","value":0.3})"), std::string::npos) << again.out;
}

TEST(ScriptDriver, BadLinesStopWithStatusTwoNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  for (auto c : {Case{"frames 1\nfly away\n", "<stdin>:2: unknown command 'fly'"},
                 Case{"frames x\n", "<stdin>:1: N must be a number, got 'x'"},
                 Case{"# comment\n\nprint nobody\n", "<stdin>:3: no object named 'nobody'"},
                 Case{"pref set k double 1\n", "<stdin>:1: pref type must be int, float or string"},
                 Case{"key Up sideways\n", "<stdin>:1: key state must be 'down' or 'up'"},
                 Case{"scene Moon\n", "<stdin>:1: no scene named 'Moon'"},
                 Case{"frames 1\npref set caf\xc3\xa9\xff int 1\nlog\n", "<stdin>:2: the line is not UTF-8 text"},
                 Case{"seconds 1e30\n", "<stdin>:1: S = 1e30 is more frames"},
                 Case{"dt 1e-30\nseconds 1\n", "<stdin>:2: S = 1 is more frames of 1e-30 s"},
                 Case{"frames 1\nscreenshot /dev/full\n", "<stdin>:2: cannot write /dev/full: No space left on device"},
                 Case{"memory now\n", "<stdin>:1: expected: memory"}}) {
    testing_support::TempDir dir;
    GameRun r = runGame(c.script, dir.path() / "prefs.json");
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The parts by kind of mapping add up to what is resident; a headless run has no
// driver, no GL objects and no sound clips.
TEST(ScriptDriver, MemorySaysWhereTheResidentMemoryLies) {
  testing_support::TempDir dir;
  GameRun r = runGame("pref set selectedLevel int 29\nscene Game\nseconds 1\nmemory\n", dir.path() / "prefs.json");
  ASSERT_EQ(r.status, 0) << r.err;
  // Parsing starts at the last memory object and runs to the end of the output, so memory has to
  // be the script's last command.
  const engine::Json memory = engine::Json::parse(r.out.substr(r.out.rfind("{\"memory\"")))["memory"];
  const double resident = memory["resident"].get<double>();
  EXPECT_GT(resident, 1);
  EXPECT_GE(memory["peak"].get<double>(), resident);
  double parts = 0;
  for (const char* part : {"driverCode", "libraries", "program", "heap", "anonymous", "shared"}) parts += memory[part].get<double>();
  EXPECT_NEAR(parts, resident, 0.5);
  EXPECT_GT(memory["program"].get<double>(), 0);
  EXPECT_EQ(memory["driverCode"].get<double>(), 0);
  EXPECT_EQ(memory["audioClips"].get<double>(), 0);
  // The key must be absent, not zero, when there is no GL.
  EXPECT_FALSE(memory.contains("glTextures"));
}

TEST(ScriptDriver, AFarOffValueMovesADropdownToTheEndOfItsList) {
  struct Case {
    const char* value;
    const char* shown;
  };
  // The list ends at index 11. Both 1e10 and -3e38 lie outside a 32-bit int, where converting a
  // float directly is undefined, so the value must be limited before it becomes an index. 2.9
  // gives 2: the fraction is dropped, not rounded.
  for (auto c : {Case{"1e10", R"("value":11,)"}, Case{"-3e38", R"("value":0,)"}, Case{"2.9", R"("value":2,)"}}) {
    testing_support::TempDir dir;
    GameRun r = runGame(std::string("frames 2\nscene MainMenu\nseconds 1\nclick openPromotionPanel\nslide CurrentGameDropdown ") +
                            c.value + "\nprint CurrentGameDropdown\n",
                        dir.path() / "prefs.json");
    ASSERT_EQ(r.status, 0) << c.value << ": " << r.err;
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.value << ": " << r.out;
  }
}

TEST(ScriptDriver, BadFlagsStopWithStatusTwoNamingTheFlag) {
  testing_support::TempDir dir;
  struct Case {
    std::string args;
    std::string message;
  };
  const std::string prefs = "--headless --prefs " + (dir.path() / "prefs.json").string() + " ";
  for (const auto& c : {Case{"--bogus", "--bogus"}, Case{"--log-level loud", "--log-level"},
                        Case{"--car 1", "--car requires --level"},
                        Case{"--script " + dir.path().string(), "cannot read script '" + dir.path().string() + "': it is a folder"}}) {
    // Calls runProgram directly, since runGame would already pass a --script flag of its own.
    GameRun r = runProgram(prefs + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(ScriptDriver, TerminateEndsTheRunCleanlyWithTheStoreSynced) {
  testing_support::TempDir dir;
  auto prefsFile = dir.path() / "prefs.json";
  int toChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    // The child drops its copy of the write end, leaving the parent as the only writer.
    close(toChild[1]);
    // Keeps the game's output out of the test's own.
    std::freopen("/dev/null", "w", stdout);
    execl(STUNTWAY_BINARY, STUNTWAY_BINARY, "--headless", "--script", "-", "--prefs", prefsFile.c_str(), nullptr);
    // Reached only if execl fails. _exit ends the child at once, so it does not go on running the
    // test as a second copy.
    _exit(127);
  }
  close(toChild[0]);
  std::string lines = "pref set score int 77\nframes 1\n";
  ASSERT_EQ(write(toChild[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  // Wait until the frame has run and the store has been written.
  for (int i = 0; i < 200 && !std::filesystem::exists(prefsFile); ++i) usleep(10000);
  // The wait above gives up after 200 × 10 ms, or 2 s.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  // The pipe is closed only after the wait. Closing it earlier would end the input, and the run
  // could stop at the end of its script instead of on the signal.
  close(toChild[1]);
  ASSERT_TRUE(WIFEXITED(status));
  // A normal exit with 128 + 15 = 143 shows that the game handled the signal; a process killed by
  // it would fail the WIFEXITED check.
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  std::stringstream s;
  s << std::ifstream(prefsFile).rdbuf();
  EXPECT_NE(s.str().find("\"score\""), std::string::npos);
}

}  // namespace

namespace {

TEST(ScriptDriver, FpsFlagKeepsTheCounterOnEveryScene) {
  testing_support::TempDir dir;
  GameRun r = runGame("seconds 3\nprint FpsText\n", dir.path() / "prefs.json", "--fps");
  ASSERT_EQ(r.status, 0) << r.err;
  // The float nearest to 1/60 is slightly larger than 1/60, so its reciprocal falls just short of
  // 60.
  EXPECT_NE(r.out.find(R"("text":"59.999996")"), std::string::npos) << "1 / (1/60 s) in single precision: " << r.out;
  // The same store is used again, so this also shows that the flag is not remembered between runs.
  EXPECT_EQ(runGame("print FpsText\n", dir.path() / "prefs.json").status, 2) << "no counter without the flag";
}

}  // namespace

namespace {

TEST(ScriptDriver, DirectStartDrivesTheChosenLevelAndCar) {
  testing_support::TempDir dir;
  // Both flags use the numbers seen in the game: level 2 shows LEVEL 2, and car 2 is the object
  // Car2.
  GameRun r = runGame("frames 5\nstate\nprint carsTimeline/Car2\nprint levelNbrText\n", dir.path() / "prefs.json",
                      "--level 2 --car 2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"({"scene":"Game")"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("path":"carsTimeline/Car2","active":true)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("text":"LEVEL 2")"), std::string::npos) << r.out;
  EXPECT_EQ(runGame("", dir.path() / "prefs.json", "--level 31").status, 2);
}

TEST(ScriptDriver, DirectStartBeginsTheLevelAsPlayDoes) {
  testing_support::TempDir dir;
  // An old run left a checkpoint on another course.
  ASSERT_EQ(runGame("pref set playerX float 55\npref set playerZ float 300\nframes 1\n", dir.path() / "prefs.json").status, 0);
  GameRun r = runGame("seconds 4\nads state\nprefs\n", dir.path() / "prefs.json", "--level 3 --ads on");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"("playerX":{"type":"float","value":0.0})"), std::string::npos) << "checkpoint cleared: " << r.out;
  EXPECT_NE(r.out.find(R"("banners":{"small":"hidden","large":"hidden")"), std::string::npos)
      << "no banner over the steering: " << r.out;
}

TEST(ScriptDriver, TheDemoLeavesThePlayersStoreAlone) {
  testing_support::TempDir home;
  const auto store = home.path() / "stuntway" / "prefs.json";
  // The order matters because both rounds share home: the first needs the store missing, and the
  // second creates it.
  for (const bool hadOne : {false, true}) {
    SCOPED_TRACE(hadOne ? "with a stored game" : "on a first run");
    std::string before;
    if (hadOne) {
      ASSERT_EQ(runGame("pref set score int 70\nframes 1\n", store).status, 0);
      before = slurpFile(store);
    }
    // No script or store is named, so the game plays its demo with its default store, which
    // XDG_DATA_HOME moves into home for this command only.
    const std::string cmd = "XDG_DATA_HOME='" + home.path().string() + "' " + STUNTWAY_BINARY + " --headless > " +
                            (home.path() / "out.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(slurpFile(home.path() / "out.txt").find("level 1: finished"), std::string::npos);
    // On a first run the demo must not even create the file.
    EXPECT_EQ(std::filesystem::exists(store), hadOne);
    if (hadOne) {
      EXPECT_EQ(slurpFile(store), before);
    }
  }
}

}  // namespace

// A damaged preference file never stops the game: it starts, tells the player in
// one line on stderr (without --log-level debug) and keeps every good entry.
TEST(ScriptDriver, ADamagedPreferenceFileIsOneLineOnStderrAndTheGameStarts) {
  struct Case {
    const char* what;
    std::string text;
    const char* kept;  // an entry the game still has, or nullptr
  };
  const std::string good = R"("unlockedLevels": {"type": "int", "value": 12})";
  // 1e400 is past the largest double, about 1.8e308. 70 000 nested arrays can exhaust the stack of
  // code that recurses once per level. In the last case 1230.5 is no int, yet the good entry
  // beside it must survive.
  const Case cases[] = {
      {"a number past double range", R"({"format": 1, "prefs": {"music": {"type": "float", "value": 1e400}}})", nullptr},
      {"nested 70 000 deep", R"({"format": 1, "prefs": )" + std::string(70000, '[') + std::string(70000, ']') + "}", nullptr},
      {"one bad score", R"({"format": 1, "prefs": {)" + good + R"(, "score": {"type": "int", "value": 1230.5}}})",
       R"("unlockedLevels":{"type":"int","value":12})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    const auto prefs = dir.path() / "prefs.json";
    std::ofstream(prefs) << c.text;
    GameRun run = runGame("prefs\n", prefs);
    EXPECT_EQ(run.status, 0) << run.err;
    // Counting newlines checks that the player gets exactly one line, neither silence nor one
    // message per bad entry.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("stuntway: " + prefs.string() + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(".bad-"), std::string::npos) << run.err;
    if (c.kept) {
      EXPECT_NE(run.out.find(c.kept), std::string::npos) << run.out;
    }
  }
}
