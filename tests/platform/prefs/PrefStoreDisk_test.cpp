// What reaches the disk when writes fail or the game is killed mid-write.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsFile.h"
#include "platform/prefs/PrefsTestFolder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A way to make every write into the folder fail, and to undo it.
struct WriteBlocker {
  const char* name;
  // Returns why the blocker cannot work here, to skip the case.
  std::function<std::optional<std::string>(const fs::path& folder)> block;
  std::function<void(const fs::path& folder)> unblock;
};

// Test listings name the blocker rather than dumping its bytes.
void PrintTo(const WriteBlocker& blocker, std::ostream* out) { *out << blocker.name; }

std::optional<std::string> makeReadOnly(const fs::path& folder) {
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path probe = folder / "probe";
  if (std::ofstream(probe)) {
    fs::remove(probe);
    fs::permissions(folder, fs::perms::owner_all);
    return "a read-only folder does not stop this user's writes (running as root)";
  }
  return std::nullopt;
}

// A file-size limit stands in for a full disk: the temporary file gets a few bytes, then
// write() fails with EFBIG, exactly where ENOSPC would hit.
rlimit savedFileSizeLimit;
void (*savedXfszHandler)(int) = nullptr;

std::optional<std::string> fillDisk(const fs::path&) {
  savedXfszHandler = ::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
  rlimit tiny = savedFileSizeLimit;
  tiny.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  return std::nullopt;
}

void freeDisk(const fs::path&) {
  ::setrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
  ::signal(SIGXFSZ, savedXfszHandler);
}

class FailedWriteTest : public PrefsTestFolder, public ::testing::WithParamInterface<WriteBlocker> {};

TEST_P(FailedWriteTest, KeepsTheOldFileLogsOnceAndRetriesAtTheNextChange) {
  const WriteBlocker& blocker = GetParam();
  {
    PrefStore seed(file_, sink());
    seed.setInt("laps", 1);
  }
  const std::string oldText = readText(file_);

  PrefStore store(file_, sink());
  if (auto reason = blocker.block(folder_)) GTEST_SKIP() << reason->c_str();
  // Several failing changes, each followed by frames; while blocked nothing may print,
  // since gtest's own output could be blocked too. Facts are gathered, checked later.
  store.setInt("laps", 2);
  store.sync();
  for (int frame = 0; frame < 10; ++frame) store.flush();
  store.setInt("laps", 3);
  store.flush();
  store.sync();
  const std::string textWhileBlocked = readText(file_);
  const std::vector<std::string> namesWhileBlocked = folderListing();
  const std::vector<std::string> logWhileBlocked = log_;
  blocker.unblock(folder_);

  EXPECT_EQ(textWhileBlocked, oldText) << "the old file must survive a failed write whole";
  EXPECT_EQ(namesWhileBlocked, std::vector<std::string>{"prefs.json"}) << "no temporary file is left behind";
  ASSERT_EQ(logWhileBlocked.size(), 1u) << "one line for the failure, not one per frame or per change";
  EXPECT_NE(logWhileBlocked[0].find("cannot save preferences"), std::string::npos) << logWhileBlocked[0];

  // The next change is written by the frame's flush alone; wait for the writer thread.
  store.setString("name", "Ada");
  store.flush();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  ParsedPrefs onDisk = parsePrefs(readText(file_));
  while (onDisk.entries.size() != 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    onDisk = parsePrefs(readText(file_));
  }
  ASSERT_EQ(onDisk.entries.size(), 2u) << "the change after the failure was never written";
  EXPECT_EQ(std::get<int>(onDisk.entries[0].value), 3) << "the value set while blocked is saved too";

  store.sync();
  EXPECT_EQ(folderListing(), std::vector<std::string>{"prefs.json"});
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[1].find("saved to"), std::string::npos) << log_[1];
}

INSTANTIATE_TEST_SUITE_P(Prefs, FailedWriteTest,
                         ::testing::Values(WriteBlocker{"ReadOnlyFolder", makeReadOnly,
                                                        [](const fs::path& folder) {
                                                          fs::permissions(folder, fs::perms::owner_all);
                                                        }},
                                           WriteBlocker{"DiskFull", fillDisk, freeDisk}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string lapText(int counter, int lap) {
  return "run " + std::to_string(counter) + " lap " + std::to_string(lap) + " best " +
         std::to_string(counter * 31 + lap) + std::string(60, '.');
}

// The child plays "frames" until killed: every frame changes every key, then flushes.
[[noreturn]] void changeEveryFrameUntilKilled(const fs::path& file) {
  PrefStore store(file, nullptr);
  for (int counter = store.getInt("counter") + 1;; ++counter) {
    store.setInt("counter", counter);
    store.setFloat("half", static_cast<float>(counter) * 0.5f);
    for (int lap = 0; lap < 20; ++lap) store.setString("lap." + std::to_string(lap), lapText(counter, lap));
    store.flush();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

using PrefStoreCrashTest = PrefsTestFolder;

TEST_F(PrefStoreCrashTest, SigkillAtAnyMomentLeavesAWholeFileTheGameWrote) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "random seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMicroseconds(0, 15000);

  int lastCounter = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) changeEveryFrameUntilKilled(file_);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped on its own";

    log_.clear();
    const PrefStore reloaded(file_, sink());
    ASSERT_TRUE(log_.empty()) << log_.front();
    const int counter = reloaded.getInt("counter");
    ASSERT_GE(counter, lastCounter) << "an older state came back";
    if (counter == 0) {
      EXPECT_TRUE(reloaded.entries().empty());
      continue;
    }
    // Every key must come from the same frame.
    ASSERT_EQ(reloaded.entries().size(), 22u);
    EXPECT_EQ(reloaded.getFloat("half"), static_cast<float>(counter) * 0.5f);
    for (int lap = 0; lap < 20; ++lap) ASSERT_EQ(reloaded.getString("lap." + std::to_string(lap)), lapText(counter, lap));
    lastCounter = counter;
  }
  EXPECT_GT(lastCounter, 0) << "no write ever finished, so nothing was tested";
}

}  // namespace
}  // namespace engine::testing
