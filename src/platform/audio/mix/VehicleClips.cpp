// The car's sounds. Tonal loops use frequencies that fit a whole number of cycles into
// the loop, so they repeat without a seam; their noise is cross-faded (addNoiseLoop).

#include <array>
#include <cmath>
#include <complex>

#include "platform/audio/mix/SynthClips.h"
#include "platform/audio/mix/SynthTools.h"
#include "platform/audio/mix/Synthesiser.h"

namespace engine::audio::synth {

namespace {

// Exhaust resonance: lifts the harmonics around centreHz, which is what makes a
// harmonic stack sound like an engine rather than an organ.
double formant(double hz, double centreHz, double widthHz) {
  const double x = (hz - centreHz) / widthHz;
  return 1.0 + 1.5 * std::exp(-x * x);
}

// Combustion noise: a burst on every firing stroke.
void addFiringNoise(std::span<float> out, double firingHz, double cutoffHz, double level, std::uint32_t seed) {
  Noise noise(seed);
  Filter filter;
  addNoiseLoop(out, 0.05, [&](std::size_t i) {
    const double pulse = std::pow(0.5 + 0.5 * std::cos(kTwoPi * firingHz * timeOf(i)), 6.0);
    return static_cast<float>(level * pulse * filter.process(noise.next(), cutoffHz, 0.7).low);
  });
}

}  // namespace

void engine(std::span<float> out) {
  // Harmonics of half the firing rate: the firing-rate ones carry the note, the
  // half-orders between them give a four-cylinder its rough edge. They roll off
  // steeply and stop well short of the treble: the note is pitched up nearly
  // three times at the redline, and a bright stack turns into a buzz there.
  addHarmonics(out, kEngineClipHz / 2.0, 2400.0, 11u, [](int n, double hz) {
    const double order = n % 2 == 0 ? 1.0 : 0.16;
    return order * formant(hz, 420.0, 220.0) / std::pow(n, 1.35);
  });
  addFiringNoise(out, kEngineClipHz, 900.0, 0.25, 12u);
  // Quiet enough that the engine at full throttle sits under the music and effects
  // rather than on top of them.
  normalise(out, 0.32f);
}

void engineOff(std::span<float> out) {
  // An octave under the engine note and much darker, so the cross-fade between the
  // two as the throttle moves sounds like one engine, not two.
  addHarmonics(out, kEngineClipHz / 2.0, 1600.0, 21u,
               [](int n, double hz) { return formant(hz, 240.0, 150.0) / std::pow(n, 1.5); });
  addFiringNoise(out, kEngineClipHz / 2.0, 600.0, 0.3, 22u);
  normalise(out, 0.24f);
}

void idle(std::span<float> out) {
  addHarmonics(out, 26.0, 1500.0, 31u, [](int n, double hz) { return formant(hz, 180.0, 120.0) / std::pow(n, 1.1); });
  // The idle's lope: cylinders that do not fire quite evenly at low revs.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    out[i] *= static_cast<float>(0.8 + 0.12 * std::sin(kTwoPi * 3.0 * t) + 0.08 * std::sin(kTwoPi * 5.0 * t + 1.0));
  }
  addFiringNoise(out, 52.0, 600.0, 0.3, 32u);
  normalise(out, 0.4f);
}

void reverse(std::span<float> out) {
  // Straight-cut reverse gear whine.
  addVibratoTone(out, 660.0, 1.0, 8.0, 4.0);
  addVibratoTone(out, 1320.0, 0.35, 8.0, 8.0);
  addVibratoTone(out, 1980.0, 0.12, 8.0, 12.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] *= static_cast<float>(0.85 + 0.15 * std::sin(kTwoPi * 4.0 * timeOf(i)));
  }
  normalise(out, 0.45f);
}

void skid(std::span<float> out) {
  Noise noise(41u);
  Filter scrub;
  Filter hiss;
  addNoiseLoop(out, 0.1, [&](std::size_t) {
    const float n = noise.next();
    return scrub.process(n, 1200.0, 1.5).band + 0.6f * hiss.process(n, 2600.0, 4.0).band;
  });
  // The squeal of rubber on tarmac, wavering as the tyre grips and lets go.
  addVibratoTone(out, 1150.0, 0.12, 7.0, 25.0);
  addVibratoTone(out, 2300.0, 0.04, 7.0, 50.0);
  normalise(out, 0.7f);
}

void brake(std::span<float> out) {
  addVibratoTone(out, 2600.0, 1.0, 6.0, 35.0);
  addVibratoTone(out, 3900.0, 0.1, 6.0, 52.0);
  addVibratoTone(out, 5200.0, 0.25, 6.0, 70.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] *= static_cast<float>(0.75 + 0.25 * std::sin(kTwoPi * 3.0 * timeOf(i)));
  }
  Noise noise(51u);
  Filter pad;
  addNoiseLoop(out, 0.1, [&](std::size_t) { return 0.4f * pad.process(noise.next(), 2600.0, 8.0).band; });
  normalise(out, 0.55f);
}

void nitro(std::span<float> out) {
  Noise noise(61u);
  Filter high;
  Filter band;
  addNoiseLoop(out, 0.1, [&](std::size_t i) {
    const float n = noise.next();
    const double flutter = 0.85 + 0.15 * std::sin(kTwoPi * 13.0 * timeOf(i));
    return static_cast<float>(flutter *
                              (0.6 * high.process(n, 2500.0, 0.7).high + 0.5 * band.process(n, 6000.0, 1.2).band));
  });
  normalise(out, 0.5f);
}

void nitroBlow(std::span<float> out) {
  Noise noise(71u);
  Filter sweep;
  Filter body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The cutoff opens fast as the gas rushes out, then closes as the blast thins.
    const double cutoff = t < 0.25 ? 300.0 + 5000.0 * (t / 0.25) : 600.0 + 4700.0 * decay(t - 0.25, 0.3);
    const double level = std::min(1.0, t / 0.03) * decay(t, 0.35);
    const float n = noise.next();
    out[i] = static_cast<float>(level * (sweep.process(n, cutoff, 1.2).low + 0.4 * body.process(n, 1800.0, 1.0).band));
  }
  fadeEdges(out, 0.002, 0.05);
  normalise(out, 0.8f);
}

void turbo(std::span<float> out) {
  addVibratoTone(out, 3100.0, 1.0, 5.0, 20.0);
  addVibratoTone(out, 6200.0, 0.2, 5.0, 40.0);
  Noise noise(81u);
  Filter hiss;
  addNoiseLoop(out, 0.1, [&](std::size_t) { return 0.8f * hiss.process(noise.next(), 4500.0, 2.0).band; });
  normalise(out, 0.45f);
}

void gearShift(std::span<float> out) {
  Noise noise(91u);
  // Two clunks: the old gear leaving, the new one going in.
  for (double at : {0.0, 0.08}) {
    Filter metal;
    const double level = at == 0.0 ? 1.0 : 0.7;
    addEvent(out, framesOf(at), framesOf(0.15), false, [&](double t) {
      const double knock = metal.process(noise.next(), 900.0, 2.0).band * decay(t, 0.012);
      const double thump = 0.6 * std::sin(kTwoPi * 160.0 * t) * decay(t, 0.025);
      const double ping = 0.15 * std::sin(kTwoPi * 2100.0 * t) * decay(t, 0.008);
      return static_cast<float>(level * (knock + thump + ping));
    });
  }
  fadeEdges(out, 0.001, 0.02);
  normalise(out, 0.7f);
}

void engineStart(std::span<float> out) {
  constexpr double catchAt = 0.55;
  constexpr int harmonics = 24;
  std::array<double, harmonics + 1> gain{};
  for (int n = 1; n <= harmonics; ++n) {
    gain[n] = (n % 2 == 0 ? 1.0 : 0.3) * formant(n * 0.5 * kEngineClipHz, 560.0, 260.0) / std::pow(n, 0.9);
  }
  Sine crank(9.0);
  double starterPhase = 0.0;
  double enginePhase = 0.0;
  Decay flare(0.06);
  Decay settle(0.25);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double cranking = 0.55 + 0.45 * crank.next();
    double s = 0.0;
    if (t < catchAt + 0.05) {
      // The starter motor turning the engine over against each compression.
      starterPhase += kTwoPi * 210.0 / kSampleRate;
      double whine = 0.0;
      for (int n = 1; n <= 8; ++n) whine += std::sin(n * starterPhase) / n;
      s += 0.35 * cranking * whine * envelope(t, 0.02, catchAt + 0.05, 0.05);
    }
    if (t >= catchAt) {
      // The engine catches, flares and settles towards idle.
      const double hz = 0.5 * kEngineClipHz * (0.9 + 0.5 * (1.0 - flare.next()) * (0.6 + 0.4 * settle.next()));
      enginePhase += kTwoPi * hz / kSampleRate;
      const std::complex<double> step = std::polar(1.0, enginePhase);
      std::complex<double> partial = step;
      double tone = 0.0;
      for (int n = 1; n <= harmonics; ++n, partial *= step) tone += gain[n] * partial.imag();
      s += 0.25 * std::min(1.0, (t - catchAt) / 0.04) * tone;
    }
    out[i] = static_cast<float>(s);
  }
  fadeEdges(out, 0.005, 0.15);
  normalise(out, 0.5f);
}

}  // namespace engine::audio::synth
