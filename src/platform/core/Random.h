#pragma once
#include <cstdint>

namespace engine {

// Uniform random numbers from the engine's seeded generator, so headless runs
// repeat exactly.
class Random {
 public:
  static float value();                     // [0, 1)
  static float range(float min, float max);  // [min, max)
  static int range(int min, int maxExclusive);
};

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 0x5eed5eedULL) : state_(seed) {}
  std::uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    auto x = static_cast<std::uint32_t>(((state_ >> 18u) ^ state_) >> 27u);
    unsigned rot = static_cast<unsigned>(state_ >> 59u);
    return (x >> rot) | (x << ((32u - rot) & 31u));
  }

 private:
  std::uint64_t state_;
};

}  // namespace engine
