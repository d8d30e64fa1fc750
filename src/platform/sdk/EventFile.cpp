#include "platform/sdk/EventFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

EventFile::EventFile(std::filesystem::path file, std::uintmax_t rotateAt)
    : file_(std::move(file)), rotateAt_(rotateAt) {}

EventFile::~EventFile() {
  {
    std::lock_guard lock(mutex_);
    moveToQueue();
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void EventFile::append(std::string line) {
  line += '\n';
  pending_.push_back(std::move(line));
  handOver();
}

void EventFile::handOver() {
  if (pending_.empty()) return;
  // A writer thread descheduled while it holds the lock must not stall a frame.
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock) return;
  moveToQueue();
  lock.unlock();
  wake_.notify_one();
}

void EventFile::moveToQueue() {
  if (pending_.empty()) return;
  for (auto& line : pending_) queue_.push_back(std::move(line));
  pending_.clear();
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void EventFile::waitIdle() {
  std::unique_lock lock(mutex_);
  moveToQueue();
  wake_.notify_one();
  idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

std::optional<std::string> EventFile::takeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(unreported_, std::nullopt);
}

void EventFile::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and everything is written
    std::deque<std::string> batch;
    batch.swap(queue_);  // constant time: the game thread never waits long for the lock
    writing_ = true;
    lock.unlock();
    for (const auto& line : batch) write(line);
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    lock.lock();
    writing_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

void EventFile::write(const std::string& line) {
  if (!sizeKnown_) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file_, ec);
    size_ = ec ? 0 : size;
    sizeKnown_ = true;
  }
  if (size_ > 0 && size_ + line.size() > rotateAt_) {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    std::error_code ec;
    std::filesystem::rename(file_, std::filesystem::path(file_.string() + ".1"), ec);
    // A file that cannot be rotated would grow past its limit: drop the line instead.
    if (ec && std::filesystem::exists(file_)) return failed("cannot rotate " + file_.string() + ": " + ec.message());
    size_ = 0;
  }
  if (fd_ < 0) {
    // On a first run the data folder may not exist yet: the store makes it only when it first saves.
    std::error_code made;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), made);
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return failed("cannot open " + file_.string() + ": " + std::strerror(errno));
  }
  ssize_t written;
  do {
    written = ::write(fd_, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  if (written != static_cast<ssize_t>(line.size())) {
    std::string why = written < 0 ? std::strerror(errno) : "short write";
    if (written > 0) size_ += static_cast<std::uintmax_t>(written);
    return failed("cannot write " + file_.string() + ": " + why);
  }
  size_ += line.size();
  succeeded();
}

// Only a new failing stretch takes the lock, so the game thread's appends rarely wait for it.
void EventFile::failed(std::string why) {
  if (failing_) return;
  failing_ = true;
  std::lock_guard lock(mutex_);
  unreported_ = std::move(why);
}

void EventFile::succeeded() { failing_ = false; }

}  // namespace engine
