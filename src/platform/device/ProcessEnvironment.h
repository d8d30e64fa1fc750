// The game's own changes to its environment, kept from the programs it starts.
//
// Every thread reads the environment without a lock (SDL's audio thread, the GL
// driver's), and changing it while one reads can crash the reader. So the game changes
// its environment only at the start of main, while it has one thread, and hands the
// programs it starts (the browser a link opens) the environment the player gave it.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Sets `name` to `value` for this process. Call only while the process has one thread.
void overrideEnvironmentForThisProcess(const std::string& name, const std::string& value);

// This process's environment with every override undone: the player's value where
// there was one, no entry where there was none. Holds what `get()` points into.
class ChildEnvironment {
 public:
  ChildEnvironment();
  ChildEnvironment(const ChildEnvironment&) = delete;
  ChildEnvironment& operator=(const ChildEnvironment&) = delete;

  // "NAME=value" entries ending in a null pointer, as posix_spawn takes them.
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

}  // namespace engine
