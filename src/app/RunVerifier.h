#pragma once
// Proves a recorded run: replays its controls and level buttons headless, frame
// for frame, from a fresh start of its level, and compares the replay with the
// recording step by step. The simulation is deterministic, so a true run
// reproduces its time and its final pose bit for bit.
#include <filesystem>
#include <optional>
#include <string>

#include "level/GhostFile.h"

namespace game {

struct Verdict {
  bool reproduced = false;
  std::string message;  // what matched, or where the replay parted from the recording
  std::optional<std::size_t> divergedAtStep;
  double recordedTime = 0;
  std::optional<double> replayedTime;
};

// Replays `ghost`. Builds a game of its own (with its preference file in a
// temporary folder); the calling game, if any, must not be running.
Verdict verifyGhost(const Ghost& ghost);

// `stuntway --verify FILE.ghost`: prints the verdict; 0 reproduced, 1 not, 2 unreadable.
int verifyGhostFile(const std::filesystem::path& file);

}  // namespace game
