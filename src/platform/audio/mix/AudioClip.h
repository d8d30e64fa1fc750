#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine::audio {

// Every clip and the output device run at this rate, so the mixer never resamples
// except to follow a voice's pitch.
inline constexpr int kSampleRate = 44100;

// A mono sound in memory. Loops are cut so that the last sample runs straight into
// the first one; one-shots start and end at silence so they never click.
struct AudioClip {
  std::string name;
  std::vector<float> samples;
  bool loopsByDefault = false;

  std::size_t frameCount() const { return samples.size(); }
  double lengthSeconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace engine::audio
