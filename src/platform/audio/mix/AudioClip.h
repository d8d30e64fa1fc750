#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

// Every clip and the output device run at this rate, so the mixer never resamples
// except to follow a voice's pitch.
inline constexpr int kSampleRate = 44100;

// A mono sound in memory. Loops are cut so that the last sample runs straight into
// the first one; one-shots start and end at silence so they never click.
//
// Samples are kept in 16 bits, as a sound file would hold them: half the memory of
// floats (the two songs alone are 5 MB as floats), and the rounding lies 96 dB
// under full scale, far below what the mix can make heard.
struct AudioClip {
  static constexpr float kFullScale = 32767.0f;

  std::string name;
  std::vector<std::int16_t> samples;
  bool loopsByDefault = false;

  // Rounds a sound made in floats (full scale ±1; louder parts are clipped, and
  // samples that are not numbers are silent).
  static AudioClip fromFloats(std::string name, std::span<const float> sound, bool loops);

  float sample(std::size_t frame) const { return static_cast<float>(samples[frame]) / kFullScale; }
  std::size_t frameCount() const { return samples.size(); }
  std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
  double lengthSeconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace engine::audio
