#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/PrefStore.h"

namespace engine {

// The background thread that puts preference snapshots on disk, so the game loop never
// waits for fsync. Only the newest snapshot matters: one submitted while another is still
// queued replaces it.
class PrefWriter {
 public:
  struct Outcome {
    std::optional<std::string> error;  // Empty when the snapshot is durably on disk.
  };

  explicit PrefWriter(std::filesystem::path file);
  ~PrefWriter();  // Writes whatever is still queued, then joins the thread.

  PrefWriter(const PrefWriter&) = delete;
  PrefWriter& operator=(const PrefWriter&) = delete;

  void submit(std::vector<PrefEntry> snapshot);
  void waitIdle();  // Until nothing is queued or being written.
  std::optional<Outcome> takeOutcome();  // The latest finished write, once.

 private:
  void run();

  const std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<std::vector<PrefEntry>> queued_;
  std::optional<Outcome> outcome_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread thread_;  // Last, so it starts after everything it uses.
};

}  // namespace engine
