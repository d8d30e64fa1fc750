/*
 * Turns float sound into the 16-bit samples a clip keeps, either by copying from a finished span
 * or by letting a callback render into the clip's own block. Both ways round through
 * toSixteenBits(), so they give equal samples for equal input.
 */
#include "platform/audio/mix/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace engine::audio {

namespace {

std::int16_t toSixteenBits(float sound) {
  const float s = std::isfinite(sound) ? std::clamp(sound, -1.0f, 1.0f) : 0.0f;  // a broken sample is silence
  // Rounds to nearest, halves away from zero: 0.5 gives 16383.5 and so 16384. The lowest result is
  // -32767, which keeps the range symmetric.
  return static_cast<std::int16_t>(std::lround(s * AudioClip::kFullScale));
}

}  // namespace

SampleBuffer::SampleBuffer(std::size_t count) : size_(count) {
  if (count == 0) return;
  // The block must come from the malloc family, because the deleter calls std::free.
  data_.reset(static_cast<std::int16_t*>(std::calloc(count, sizeof(std::int16_t))));
  if (!data_) throw std::bad_alloc();
}

bool operator==(const SampleBuffer& a, const SampleBuffer& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

SampleBuffer SampleBuffer::renderFromFloats(std::size_t count, const std::function<void(std::span<float>)>& render) {
  SampleBuffer buffer;
  if (count == 0) return buffer;
  auto* floats = static_cast<float*>(std::calloc(count, sizeof(float)));
  if (!floats) throw std::bad_alloc();
  // The buffer owns the block before render runs, so an exception from the callback still frees
  // it.
  buffer.data_.reset(reinterpret_cast<std::int16_t*>(floats));
  buffer.size_ = count;
  render(std::span<float>(floats, count));
  // Sample i moves from bytes 4i.. to bytes 2i..: only bytes already read are overwritten.
  auto* bytes = reinterpret_cast<unsigned char*>(floats);
  for (std::size_t i = 0; i < count; ++i) {
    float sound = 0;
    std::memcpy(&sound, bytes + i * sizeof(float), sizeof sound);
    const std::int16_t sample = toSixteenBits(sound);
    std::memcpy(bytes + i * sizeof(std::int16_t), &sample, sizeof sample);
  }
  // If shrinking fails the old block stays valid and already holds the converted samples, so it is
  // simply kept at its larger size.
  if (void* shrunk = std::realloc(buffer.data_.get(), count * sizeof(std::int16_t))) {
    (void)buffer.data_.release();
    // realloc has already disposed of the old block, so the pointer is released first; a plain
    // reset would free it twice.
    buffer.data_.reset(static_cast<std::int16_t*>(shrunk));
  }
  return buffer;
}

AudioClip AudioClip::fromFloats(std::string name, std::span<const float> sound, bool loops) {
  AudioClip clip{std::move(name), SampleBuffer(sound.size()), loops};
  for (std::size_t i = 0; i < sound.size(); ++i) clip.samples[i] = toSixteenBits(sound[i]);
  return clip;
}

AudioClip AudioClip::render(std::string name, std::size_t frames, bool loops,
                            const std::function<void(std::span<float>)>& render) {
  return {std::move(name), SampleBuffer::renderFromFloats(frames, render), loops};
}

}  // namespace engine::audio
