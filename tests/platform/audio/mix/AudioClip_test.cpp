/*
 * Puts ordinary, too loud and non-finite floats through both ways of making a 16-bit clip, from a
 * finished vector and through a callback that fills the clip's own buffer, and requires the same
 * samples and byte count from each.
 */
#include "platform/audio/mix/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine::audio {
namespace {

TEST(AudioClip, FloatsRoundToSixteenBitsAndOverloudOrBrokenSamplesStayInRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> sound{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), inf, -inf};
  const AudioClip clip = AudioClip::fromFloats("test", sound, true);
  // Full scale is 32767 in both directions, so 0.5 gives 16383.5 and rounds away from zero to
  // 16384, while 2.0 is held at 32767. Infinities become 0 like NaN, not full scale.
  EXPECT_EQ(std::vector<std::int16_t>(clip.samples.begin(), clip.samples.end()),
            (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767, 0, 0, 0}));
  EXPECT_EQ(clip.bytes(), sound.size() * 2);
  EXPECT_TRUE(clip.loopsByDefault);
  EXPECT_FLOAT_EQ(clip.sample(3), 1.0f);
  EXPECT_NEAR(clip.sample(1), 0.5f, 0.5f / AudioClip::kFullScale);

  // Rendered in place, the 16-bit samples overwrite the floats as they go: the same result.
  const AudioClip rendered = AudioClip::render("test", sound.size(), false, [&](std::span<float> out) {
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; })) << "starts silent";
    std::copy(sound.begin(), sound.end(), out.begin());
  });
  EXPECT_EQ(rendered.samples, clip.samples);
  EXPECT_EQ(rendered.bytes(), clip.bytes());
  EXPECT_TRUE(AudioClip::render("empty", 0, false, [](std::span<float>) {}).samples.empty());
}

}  // namespace
}  // namespace engine::audio
