#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace engine {

// The debug log: game lines go to a ring that tests and the script driver read,
// and to stderr when the log level is debug. Engine errors always go to stderr,
// and the newest of them are kept for tests too. Both rings are bounded, so a
// game left running for days holds no more than a short history.
class Log {
 public:
  static constexpr std::size_t kCapacity = 10000;
  static constexpr std::size_t kErrorCapacity = 1000;

  void write(std::string line);
  void error(std::string line);
  // A line the player must see: kept in the ring and always on stderr.
  void notice(std::string line);
  // Lines written since the last call.
  std::vector<std::string> takeNew();
  const std::deque<std::string>& lines() const { return lines_; }
  const std::deque<std::string>& errors() const { return errors_; }
  bool contains(const std::string& line) const;

  bool echoToStderr = false;

 private:
  std::deque<std::string> lines_;
  std::size_t unread_ = 0;
  std::deque<std::string> errors_;
};

class Debug {
 public:
  static void log(const std::string& line);
  static void logError(const std::string& line);
  static void notice(const std::string& line);
};

}  // namespace engine
