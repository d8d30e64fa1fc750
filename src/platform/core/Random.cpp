/*
 * Shapes the current engine's generator output into floats and integers; an empty integer range
 * returns min without drawing.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace engine {

float Random::value() {
  // The top 24 bits fit a float exactly, so the largest result, 16777215/16777216, stays below 1.
  return static_cast<float>(Engine::current().random().next() >> 8) * (1.0f / 16777216.0f);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<std::uint32_t>(maxExclusive - min);
  return min + static_cast<int>(Engine::current().random().next() % span);
}

}  // namespace engine
