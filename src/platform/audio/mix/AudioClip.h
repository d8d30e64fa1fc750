#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace engine::audio {

// Every clip and the output device run at this rate, so the mixer never resamples
// except to follow a voice's pitch.
inline constexpr int kSampleRate = 44100;

// A clip's 16-bit samples, in one block of memory.
class SampleBuffer {
 public:
  SampleBuffer() = default;
  explicit SampleBuffer(std::size_t count);  // silence

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::int16_t operator[](std::size_t i) const { return data_.get()[i]; }
  std::int16_t& operator[](std::size_t i) { return data_.get()[i]; }
  const std::int16_t* begin() const { return data_.get(); }
  const std::int16_t* end() const { return data_.get() + size_; }
  friend bool operator==(const SampleBuffer& a, const SampleBuffer& b);

  // Lets `render` write `count` float samples and rounds them to 16 bits in the same
  // memory, which then shrinks to half: a long sound never needs a float copy beside
  // its 16-bit one.
  static SampleBuffer renderFromFloats(std::size_t count, const std::function<void(std::span<float>)>& render);

 private:
  struct Free {
    void operator()(void* block) const { std::free(block); }
  };
  std::unique_ptr<std::int16_t, Free> data_;
  std::size_t size_ = 0;
};

// A mono sound in memory. Loops are cut so that the last sample runs straight into
// the first one; one-shots start and end at silence so they never click.
//
// Samples are kept in 16 bits, as a sound file would hold them: half the memory of
// floats (the two songs alone are 5 MB as floats), and the rounding lies 96 dB
// under full scale, far below what the mix can make heard.
struct AudioClip {
  static constexpr float kFullScale = 32767.0f;

  std::string name;
  SampleBuffer samples;
  bool loopsByDefault = false;

  // Rounds a sound made in floats (full scale ±1; louder parts are clipped, and
  // samples that are not numbers are silent).
  static AudioClip fromFloats(std::string name, std::span<const float> sound, bool loops);
  // The same for a sound that `render` writes into `frames` zeroed samples.
  static AudioClip render(std::string name, std::size_t frames, bool loops,
                          const std::function<void(std::span<float>)>& render);

  float sample(std::size_t frame) const { return static_cast<float>(samples[frame]) / kFullScale; }
  std::size_t frameCount() const { return samples.size(); }
  std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
  double lengthSeconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace engine::audio
