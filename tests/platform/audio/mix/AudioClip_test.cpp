#include "platform/audio/mix/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace engine::audio {
namespace {

TEST(AudioClip, FloatsRoundToSixteenBitsAndOverloudOrBrokenSamplesStayInRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> sound{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), inf, -inf};
  const AudioClip clip = AudioClip::fromFloats("test", sound, true);
  EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767, 0, 0, 0}));
  EXPECT_EQ(clip.bytes(), sound.size() * 2);
  EXPECT_TRUE(clip.loopsByDefault);
  EXPECT_FLOAT_EQ(clip.sample(3), 1.0f);
  EXPECT_NEAR(clip.sample(1), 0.5f, 0.5f / AudioClip::kFullScale);
}

}  // namespace
}  // namespace engine::audio
