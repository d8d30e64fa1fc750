#pragma once

// Building blocks of the clip synthesiser: a seeded noise source, a filter, envelopes
// and the two ways a loop is made seamless. Internal to platform/audio/mix.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "platform/audio/mix/AudioClip.h"

namespace engine::audio::synth {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline double timeOf(std::size_t frame) { return static_cast<double>(frame) / kSampleRate; }

inline std::size_t framesOf(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

inline double midiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// White noise in [-1, 1). Each clip seeds its own, so a clip sounds the same on every
// run and does not depend on which clips were made before it.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
  }
  // Uniform in [0, 1).
  double unit() { return (next() + 1.0) * 0.5; }

 private:
  std::uint32_t state_;
};

// A sine oscillator that turns a phasor by a fixed angle each sample instead of calling
// sin(): synthesis of the long music loops is dominated by oscillators. Drift over a
// clip's length is far below one 16-bit step.
class Sine {
 public:
  explicit Sine(double hz, double phase = 0.0)
      : re_(std::cos(phase)),
        im_(std::sin(phase)),
        stepRe_(std::cos(kTwoPi * hz / kSampleRate)),
        stepIm_(std::sin(kTwoPi * hz / kSampleRate)) {}
  double next() {
    const double out = im_;
    const double re = re_ * stepRe_ - im_ * stepIm_;
    im_ = re_ * stepIm_ + im_ * stepRe_;
    re_ = re;
    return out;
  }

 private:
  double re_, im_, stepRe_, stepIm_;
};

// An exponential decay with time constant tau, one sample at a time.
class Decay {
 public:
  explicit Decay(double tau) : factor_(std::exp(-1.0 / (tau * kSampleRate))) {}
  double next() {
    const double out = level_;
    level_ *= factor_;
    return out;
  }

 private:
  double level_ = 1.0;
  double factor_;
};

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps,
// which the whoosh and wind clips rely on.
class Filter {
 public:
  struct Out {
    float low, band, high;
  };
  Out process(float in, double cutoffHz, double q) {
    if (cutoffHz != cutoffHz_ || q != q_) tune(cutoffHz, q);
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k_ * v1 - v2)};
  }

 private:
  void tune(double cutoffHz, double q) {
    cutoffHz_ = cutoffHz;
    q_ = q;
    const double g = std::tan(std::numbers::pi * std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate) / kSampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  double cutoffHz_ = -1.0, q_ = -1.0;
  double k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// Decays from 1 towards 0 with time constant tau, starting at t = 0.
inline double decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

// Rises linearly over `attack`, holds, then falls linearly over `release` to end at `length`.
inline double envelope(double t, double attack, double length, double release) {
  if (t < 0.0 || t >= length) return 0.0;
  double e = 1.0;
  if (attack > 0.0 && t < attack) e = t / attack;
  if (release > 0.0 && t > length - release) e = std::min(e, (length - t) / release);
  return e;
}

// Adds a noisy loop to `out`. `next()` is called out.size() + fade times in order; the
// stream's tail is cross-faded (equal power, as the two ends are unrelated noise) into
// its head, so the last sample of the loop runs on into its first.
template <class Source>
void addNoiseLoop(std::span<float> out, double fadeSeconds, Source&& next) {
  const std::size_t length = out.size();
  const std::size_t fade = std::min(framesOf(fadeSeconds), length);
  std::vector<float> stream(length + fade);
  for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = next(i);
  for (std::size_t i = 0; i < length; ++i) {
    float s = stream[i];
    if (i < fade) {
      const double angle = 0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(fade);
      s = static_cast<float>(stream[i] * std::sin(angle) + stream[length + i] * std::cos(angle));
    }
    out[i] += s;
  }
}

// Adds a sound event of `frames` samples starting at `start`. With `wrap` the event's
// tail continues at the start of the buffer: notes and drum hits of a loop ring on
// across the loop point instead of being cut off there.
template <class Source>
void addEvent(std::span<float> out, std::size_t start, std::size_t frames, bool wrap, Source&& sample) {
  const std::size_t length = out.size();
  if (length == 0) return;
  for (std::size_t j = 0; j < frames; ++j) {
    std::size_t at = start + j;
    if (at >= length) {
      if (!wrap) return;
      at %= length;
    }
    out[at] += sample(timeOf(j));
  }
}

// Scales the clip so that its loudest sample is `peak`.
inline void normalise(std::span<float> out, float peak) {
  float loudest = 0.0f;
  for (float s : out) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0.0f) return;
  const float gain = peak / loudest;
  for (float& s : out) s *= gain;
}

// Short raised-cosine fades at both ends of a one-shot, so it starts and stops at silence.
inline void fadeEdges(std::span<float> out, double fadeInSeconds, double fadeOutSeconds) {
  const std::size_t in = std::min(framesOf(fadeInSeconds), out.size());
  const std::size_t outFrames = std::min(framesOf(fadeOutSeconds), out.size());
  for (std::size_t i = 0; i < in; ++i) {
    out[i] *=
        static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(in)));
  }
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(outFrames);
    out[out.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
  }
}

// Adds the harmonics of `fundamentalHz` below `maxHz`, harmonic n at amplitude
// gain(n, frequency) and a fixed scattered phase (so the wave has no needle-sharp peak).
// For a loop, fundamentalHz times the loop length must be a whole number.
template <class Gain>
void addHarmonics(std::span<float> out, double fundamentalHz, double maxHz, std::uint32_t seed, Gain&& gain) {
  Noise phases(seed);
  for (int n = 1; n * fundamentalHz < maxHz; ++n) {
    const double hz = n * fundamentalHz;
    const double amplitude = gain(n, hz);
    Sine wave(hz, kTwoPi * phases.unit());
    if (amplitude == 0.0) continue;
    for (float& s : out) s += static_cast<float>(amplitude * wave.next());
  }
}

// Adds a sine at `hz` wobbling by +-depthHz at vibratoHz. Seamless in a loop when both
// rates times the loop length are whole numbers.
inline void addVibratoTone(std::span<float> out, double hz, double amplitude, double vibratoHz, double depthHz) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double wobble = vibratoHz > 0.0 ? depthHz / vibratoHz * std::sin(kTwoPi * vibratoHz * t) : 0.0;
    out[i] += static_cast<float>(amplitude * std::sin(kTwoPi * hz * t + wobble));
  }
}

}  // namespace engine::audio::synth
