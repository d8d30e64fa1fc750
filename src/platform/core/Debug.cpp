/*
 * Keeps bounded histories of game lines and errors, and sends Debug calls to the current engine's
 * log, or straight to stderr when no engine exists.
 */
#include "platform/core/Debug.h"

#include <algorithm>
#include <iostream>

#include "platform/core/Engine.h"

namespace engine {

void Log::write(std::string line) {
  if (echoToStderr) std::cerr << line << '\n';
  lines_.push_back(std::move(line));
  ++unread_;
  if (lines_.size() > kCapacity) lines_.pop_front();
  // A reader that falls behind loses the oldest lines: with 10,000 unread, one more write drops a
  // line and holds the count at 10,000, so takeNew never steps back past the start of the ring.
  unread_ = std::min(unread_, lines_.size());
}

void Log::error(std::string line) {
  std::cerr << "error: " << line << '\n';
  errors_.push_back(std::move(line));
  if (errors_.size() > kErrorCapacity) errors_.pop_front();
}

void Log::notice(std::string line) {
  // Printed here only when write will not echo it, so the line reaches stderr once.
  if (!echoToStderr) std::cerr << "stuntway: " << line << '\n';
  write(std::move(line));
}

std::vector<std::string> Log::takeNew() {
  std::vector<std::string> fresh(lines_.end() - static_cast<std::ptrdiff_t>(unread_), lines_.end());
  unread_ = 0;
  return fresh;
}

bool Log::contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void Debug::log(const std::string& line) {
  if (Engine::exists()) {
    Engine::current().log().write(line);
  } else {
    std::cerr << line << '\n';
  }
}

void Debug::logError(const std::string& line) {
  if (Engine::exists()) {
    Engine::current().log().error(line);
  } else {
    std::cerr << "error: " << line << '\n';
  }
}

void Debug::notice(const std::string& line) {
  if (Engine::exists()) {
    Engine::current().log().notice(line);
  } else {
    std::cerr << "stuntway: " << line << '\n';
  }
}

}  // namespace engine
