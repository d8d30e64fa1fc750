#pragma once
// Proves a finished run before it may become a best time: `stuntway --verify`
// replays its ghost in a process of its own (the game's engine cannot host a
// second game) and says whether its controls reproduce its time.
#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

#include "platform/core/Statics.h"

namespace game {

class RunProof {
 public:
  // The game's own program; empty when this is not it (tests, benchmarks), and
  // then runs are kept without proof.
  static inline engine::Static<std::string> program{};
  // Headless runs wait for the verdict, so the same script gives the same output;
  // a window asks again each frame instead of stalling one.
  static inline engine::Static<bool> inBackground{false};
  static std::string defaultProgram();

  // Starts proving the ghost file; the file is removed once the verdict is in.
  explicit RunProof(std::filesystem::path ghostFile);
  ~RunProof();
  RunProof(const RunProof&) = delete;
  RunProof& operator=(const RunProof&) = delete;

  // True: reproduced; false: not (or it could not be checked); nothing: still replaying.
  std::optional<bool> verdict();
  bool waitForVerdict();

 private:
  void collect(bool wait);

  std::filesystem::path file_;
  pid_t child_ = -1;
  std::optional<bool> verdict_;
};

}  // namespace game
