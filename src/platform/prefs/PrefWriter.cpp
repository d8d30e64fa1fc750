/*
 * Runs one thread that takes the queued snapshot, writes it with the mutex released and stores the
 * outcome for takeOutcome(). submit() and the destructor signal wake_, and each finished write
 * signals idle_ for waitIdle(). The mutex guards the queue, the outcome and both flags.
 */
#include "platform/prefs/PrefWriter.h"

#include <exception>
#include <utility>

#include "platform/prefs/PrefsFile.h"

namespace engine {

PrefWriter::PrefWriter(std::filesystem::path file) : file_(std::move(file)), thread_([this] { run(); }) {}

PrefWriter::~PrefWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void PrefWriter::submit(std::vector<PrefEntry> snapshot) {
  {
    std::lock_guard lock(mutex_);
    queued_ = std::move(snapshot);
  }
  wake_.notify_one();
}

void PrefWriter::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !queued_ && !writing_; });
}

std::optional<PrefWriter::Outcome> PrefWriter::takeOutcome() {
  std::lock_guard lock(mutex_);
  return std::exchange(outcome_, std::nullopt);
}

void PrefWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return queued_ || stopping_; });
    if (!queued_) return;  // Stopping, and everything submitted is written.
    const std::vector<PrefEntry> snapshot = std::move(*queued_);
    // A moved-from optional still holds a value, so without the reset the loop would go on to
    // write an emptied snapshot.
    queued_.reset();
    writing_ = true;
    lock.unlock();

    Outcome outcome;
    // An exception that left the thread function would end the whole program, so it becomes an
    // ordinary error outcome.
    try {
      outcome.error = writePrefsFile(file_, snapshot);
    } catch (const std::exception& error) {
      outcome.error = error.what();
    }

    lock.lock();
    writing_ = false;
    outcome_ = std::move(outcome);
    idle_.notify_all();
  }
}

}  // namespace engine
