#include "platform/audio/mix/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::audio {

AudioClip AudioClip::fromFloats(std::string name, std::span<const float> sound, bool loops) {
  AudioClip clip{std::move(name), std::vector<std::int16_t>(sound.size()), loops};
  for (std::size_t i = 0; i < sound.size(); ++i) {
    const float s = std::isfinite(sound[i]) ? std::clamp(sound[i], -1.0f, 1.0f) : 0.0f;  // a broken sample is silence
    clip.samples[i] = static_cast<std::int16_t>(std::lround(s * kFullScale));
  }
  return clip;
}

}  // namespace engine::audio
