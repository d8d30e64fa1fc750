/*
 * Checks a ghost file by running a program on it with --verify in a child process and turning its
 * exit status into a verdict. The constructor starts the child, and collect() reaps it, either
 * polling or blocking. child_ is negative when there is nothing to wait for, and a verdict, once
 * set, stays.
 */
#include "level/RunProof.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Debug.h"
#include "platform/device/ProcessEnvironment.h"

namespace game {

namespace fs = std::filesystem;

std::string RunProof::defaultProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return !error && self.filename() == "stuntway" ? self.string() : std::string();
}

RunProof::RunProof(fs::path ghostFile) : file_(std::move(ghostFile)) {
  const std::string& binary = program.get();
  if (binary.empty()) {
    verdict_ = true;
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Named strings, because argv only points into them and they must outlive the spawn call.
  std::string verify = "--verify", path = file_.string();
  char* argv[] = {const_cast<char*>(binary.c_str()), verify.data(), path.data(), nullptr};
  engine::ChildEnvironment environment;
  if (posix_spawn(&child_, binary.c_str(), &actions, nullptr, argv, environment.get()) != 0) {
    child_ = -1;
    engine::Debug::logError(binary + ": cannot start it to verify " + path + "; the run is not kept as a best time");
    verdict_ = false;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (!inBackground.get()) collect(true);
}

RunProof::~RunProof() {
  // The child is waited for before its input file is removed, which also leaves no zombie process.
  collect(true);
  std::error_code ignored;
  fs::remove(file_, ignored);
}

void RunProof::collect(bool wait) {
  if (child_ < 0 || verdict_) return;
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(child_, &status, wait ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  // With WNOHANG, 0 means the child is still running, so the verdict stays empty.
  if (done == 0) return;
  child_ = -1;
  // Only a normal exit with status 0 proves the run; a child killed by a signal or a failed wait
  // gives false.
  verdict_ = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<bool> RunProof::verdict() {
  collect(false);
  return verdict_;
}

bool RunProof::waitForVerdict() {
  collect(true);
  return verdict_.value_or(false);
}

}  // namespace game
