/*
 * Sends events to the simulated analytics and compares its two records: a bounded list in memory
 * and a file with one JSON object per line. Each test installs the system on a folder of its own,
 * sends events, waits for the writes and then reads the file back. The wait has to come before the
 * file is read, since an event call may return before its line is on disk. Rotation, failing
 * writes and a missing folder are provoked through the folder and the size limit passed in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/SimulatedAnalytics.h"
#include "support/EngineFixture.h"

namespace {

using engine::SimulatedAnalytics;
namespace fs = std::filesystem;

// A line that is not complete JSON makes the parser throw, so a half-written line fails the test.
// A missing file gives an empty list.
std::vector<nlohmann::json> linesOf(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class AnalyticsFileTest : public testing_support::EngineTest {
 protected:
  // The engine owns the system. A small rotateAt lets a test reach the limit with a few events.
  SimulatedAnalytics& install(const fs::path& folder, std::uintmax_t rotateAt = SimulatedAnalytics::kRotateAt) {
    return engine().addSystem(std::make_unique<SimulatedAnalytics>(engine(), folder, rotateAt));
  }
};

TEST_F(AnalyticsFileTest, EveryEventIsKeptInMemoryAndAppendedAsOneJsonLine) {
  auto& analytics = install(dir_.path());
  EXPECT_EQ(engine::AnalyticsSdk::current(), &analytics);
  frames(3);
  analytics.customEvent("InternetOn");
  analytics.levelStart("M1L1");
  analytics.levelComplete("M1L1");
  analytics.levelFail("M1L2");
  analytics.waitUntilWritten();

  auto lines = linesOf(dir_.path() / "events.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  const char* kinds[] = {"custom", "levelStart", "levelComplete", "levelFail"};
  const char* names[] = {"InternetOn", "M1L1", "M1L1", "M1L2"};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["kind"], kinds[i]);
    EXPECT_EQ(lines[i]["name"], names[i]);
    EXPECT_TRUE(lines[i]["time"].is_string()) << lines[i];
    // Three frames of 1/60 second ran before the events, so each is stamped with a run time of
    // 0.05.
    EXPECT_FLOAT_EQ(lines[i]["runTime"].get<float>(), 3.0f / 60);
  }
  // takeNew moves a mark past what it returns but removes nothing, which is why events() still
  // holds all five at the end.
  EXPECT_EQ(analytics.takeNew().size(), 4u);
  EXPECT_TRUE(analytics.takeNew().empty()) << "only what came since the last look";
  analytics.customEvent("UpgradeCarButton");
  auto fresh = analytics.takeNew();
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].name, "UpgradeCarButton");
  EXPECT_EQ(analytics.events().size(), 5u);
}

// A game left running for hours must not grow: memory holds only the newest
// events, the file every one, and `events` still answers what came since the last look.
TEST_F(AnalyticsFileTest, ALongRunKeepsTheNewestEventsInMemoryAndEveryOneInTheFile) {
  auto& analytics = install(dir_.path());
  constexpr std::size_t kept = SimulatedAnalytics::kKeptEvents;
  analytics.customEvent("before");
  ASSERT_EQ(analytics.takeNew().size(), 1u);
  // Sends three events more than memory holds. "before", E0, E1 and E2 are pushed out, so the
  // oldest left is E3 and the newest is E(kept + 2).
  for (std::size_t i = 0; i < kept + 3; ++i) analytics.customEvent(fmt::format("E{}", i));
  auto fresh = analytics.takeNew();
  ASSERT_EQ(fresh.size(), kept);
  EXPECT_EQ(fresh.front().name, "E3");
  EXPECT_EQ(fresh.back().name, fmt::format("E{}", kept + 2));
  EXPECT_EQ(analytics.events().size(), kept);
  // The list is full and its size no longer grows, so this checks that the mark follows events
  // sent and not a position in the list.
  analytics.levelStart("M1L1");
  fresh = analytics.takeNew();
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].name, "M1L1");
  analytics.waitUntilWritten();
  // One "before", kept + 3 numbered events and one level start make kept + 5 lines.
  EXPECT_EQ(linesOf(dir_.path() / "events.jsonl").size(), kept + 5);
}

TEST_F(AnalyticsFileTest, TheFileIsRotatedBeforeItPassesItsLimit) {
  constexpr std::uintmax_t kLimit = 1000;
  auto& analytics = install(dir_.path(), kLimit);
  for (int i = 0; i < 60; ++i) analytics.customEvent("Menu_AlderUTM" + std::to_string(i));
  analytics.waitUntilWritten();
  fs::path file = dir_.path() / "events.jsonl", older = dir_.path() / "events.jsonl.1";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(file), kLimit);
  EXPECT_LE(fs::file_size(older), kLimit);
  auto last = linesOf(file), before = linesOf(older);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back()["name"], "Menu_AlderUTM59");
  // If the current file holds 4 lines, they are events 56 to 59, and the older file has to end
  // with 55. Any other number means a line was lost or written twice.
  EXPECT_EQ(before.back()["name"], "Menu_AlderUTM" + std::to_string(59 - static_cast<int>(last.size())))
      << "no line lost at the rotation";
}

TEST_F(AnalyticsFileTest, AFailingWriteDropsTheEventAndSaysSoOnceUntilWritingWorksAgain) {
  // A plain file where the folder should be: nothing can be written under it.
  fs::path folder = dir_.path() / "blocked";
  // The temporary stream closes at the end of this statement, so the file is in place before the
  // system is installed.
  std::ofstream(folder) << "not a folder";
  auto& analytics = install(folder);
  for (int i = 0; i < 3; ++i) {
    analytics.customEvent("Cars" + std::to_string(i));
    // Waiting inside the loop makes each event a failed write of its own, so a single complaint
    // proves that repeats are held back.
    analytics.waitUntilWritten();
    frames(1);
  }
  int complaints = 0;
  // rfind from position 0 matches only at the start of the line, and the comparison adds 1 or 0.
  for (const auto& line : engine().log().lines()) complaints += line.rfind("analytics: cannot open", 0) == 0;
  EXPECT_EQ(complaints, 1);
  EXPECT_EQ(analytics.events().size(), 3u) << "the game's own record keeps them";

  fs::remove(folder);
  fs::create_directories(folder);
  analytics.customEvent("InternetOn");
  analytics.waitUntilWritten();
  auto lines = linesOf(folder / "events.jsonl");
  // A single line: the three dropped events are not written later, although memory still has them.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "InternetOn");
}

}  // namespace

namespace {

// On a first run the data folder does not exist until the store first saves.
TEST_F(AnalyticsFileTest, TheFirstEventMakesTheDataFolder) {
  // Two levels are missing, so the whole path has to be created and not just its last folder.
  const fs::path folder = dir_.path() / "fresh" / "stuntway";
  auto& analytics = install(folder);
  analytics.customEvent("InternetOn");
  analytics.waitUntilWritten();
  EXPECT_EQ(linesOf(folder / "events.jsonl").size(), 1u);
}

}  // namespace
