#pragma once
// Appends lines to a file from a background thread, so the game loop never waits
// on the disk. Before the file would pass its size limit it is rotated to
// "<file>.1" (replacing an older one). A line that cannot be written is dropped;
// the failure is kept to be reported once per failing stretch.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class EventFile {
 public:
  EventFile(std::filesystem::path file, std::uintmax_t rotateAt);
  ~EventFile();  // writes whatever is queued, then stops the thread
  EventFile(const EventFile&) = delete;
  EventFile& operator=(const EventFile&) = delete;

  const std::filesystem::path& path() const { return file_; }
  // One line, without its newline. Never waits on the disk, nor on the writer:
  // if the writer holds the queue at that moment, the line goes with the next
  // append or handOver().
  void append(std::string line);
  // Gives the writer what append() could not; the game calls it once a frame.
  void handOver();
  // Until everything appended so far was written or dropped.
  void waitIdle();
  // Why writing started failing, once per failing stretch (a success ends it).
  std::optional<std::string> takeFailure();

 private:
  void run();
  void moveToQueue();  // with mutex_ held
  void write(const std::string& line);
  void failed(std::string why);
  void succeeded();

  const std::filesystem::path file_;
  const std::uintmax_t rotateAt_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> queue_;
  std::deque<std::string> pending_;  // owned by the game thread
  bool writing_ = false;
  bool stopping_ = false;
  std::optional<std::string> unreported_;
  // Owned by the writer thread.
  bool failing_ = false;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  bool sizeKnown_ = false;
  std::thread thread_;  // started by the first line
};

}  // namespace engine
