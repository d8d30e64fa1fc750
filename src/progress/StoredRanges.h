#pragma once
// Stored numbers as the rules read them. Anything can be in the store (a file
// edited by hand, a value from an older build), so a level or car index outside
// the game reads as an absent key does (0), and counters stop at the largest
// int instead of wrapping round to a negative number.
#include <limits>

namespace game::stored {

inline constexpr int kLevelCount = 30;
inline constexpr int kCarCount = 3;

// The level to play, 0..29.
constexpr int levelIndex(int stored) { return stored >= 0 && stored < kLevelCount ? stored : 0; }

// The furthest unlocked level. It reaches 30 once the last level is finished,
// and whoever turns it into a level to play caps it at 29; only a negative
// value is out of the rules' reach.
constexpr int unlockedLevel(int stored) { return stored < 0 ? 0 : stored; }

// The car to drive, 0..2.
constexpr int carIndex(int stored) { return stored >= 0 && stored < kCarCount ? stored : 0; }

// A score or a reward count raised by a positive step, held at the top.
constexpr int raised(int count, int step) {
  return count > std::numeric_limits<int>::max() - step ? std::numeric_limits<int>::max() : count + step;
}

}  // namespace game::stored
