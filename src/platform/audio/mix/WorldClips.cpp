// Sounds of the course and of the menus.

#include <cmath>

#include "platform/audio/mix/SynthClips.h"
#include "platform/audio/mix/SynthTools.h"

namespace engine::audio::synth {

// The gust value bends both loudness and colour: it lies between 0.3 and 1.0 (0.65 less or plus
// 0.25 and 0.1), so the low-pass moves between 476 and 700 Hz, and the final product makes
// brighter moments louder too.
void wind(std::span<float> out) {
  Noise noise(101u);
  Filter rush;
  Filter whistle;
  // Dividing by the loop's own length makes the phase complete one full turn per loop, so both
  // sines end where they began and the gusts join up at the seam.
  const double loopSeconds = timeOf(out.size());
  addNoiseLoop(out, 0.4, [&](std::size_t i) {
    // Gusts: the loudness and brightness swell once and twice per loop.
    const double phase = kTwoPi * timeOf(i) / loopSeconds;
    const double gust = 0.65 + 0.25 * std::sin(phase) + 0.1 * std::sin(2.0 * phase + 0.7);
    const float n = noise.next();
    const double air = rush.process(n, 380.0 + 320.0 * gust, 0.8).low;
    const double edge = 0.15 * whistle.process(n, 1200.0, 3.0).band;
    return static_cast<float>(gust * (air + edge));
  });
  normalise(out, 0.6f);
}

void crash(std::span<float> out) {
  Noise noise(111u);
  double thudPhase = 0.0;
  Filter dirt;
  constexpr double clank[][3] = {{437.0, 0.22, 0.09}, {1033.0, 0.16, 0.07}, {1621.0, 0.11, 0.05}, {2389.0, 0.08, 0.04}};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The body hitting the ground: a falling low thump under a burst of dirt.
    thudPhase += kTwoPi * (38.0 + 57.0 * decay(t, 0.08)) / kSampleRate;
    // The phase is summed sample by sample because the pitch keeps changing. Multiplying the
    // current frequency by t instead would bend the pitch wrongly as it falls from 95 Hz (38 + 57)
    // towards 38 Hz.
    double s = std::sin(thudPhase) * decay(t, 0.22);
    s += 0.7 * dirt.process(noise.next(), 400.0 + 2100.0 * decay(t, 0.1), 0.8).low * decay(t, 0.07);
    for (const auto& [hz, tau, level] : clank) s += level * std::sin(kTwoPi * hz * t) * decay(t, tau);
    out[i] = static_cast<float>(s);
  }
  // Bits of the car settling afterwards, fading out.
  for (int k = 0; k < 14; ++k) {
    const double at = 0.08 + 0.82 * noise.unit();
    // The level is also scaled by the decay at the event's own start time, so bits that land later
    // are quieter.
    const double level = 0.25 * (0.4 + 0.6 * noise.unit()) * decay(at, 0.4);
    Filter grit;
    addEvent(out, framesOf(at), framesOf(0.03), false, [&](double t) {
      return static_cast<float>(level * grit.process(noise.next(), 3000.0, 1.5).band * decay(t, 0.004));
    });
  }
  // The fades come before normalise, so the level is set on the finished shape.
  fadeEdges(out, 0.001, 0.1);
  normalise(out, 0.9f);
}

void fire(std::span<float> out) {
  Noise noise(121u);
  Filter rumble;
  Filter roar;
  addNoiseLoop(out, 0.3, [&](std::size_t) {
    const float n = noise.next();
    return rumble.process(n, 180.0, 0.7).low + 0.35f * roar.process(n, 600.0, 0.8).band;
  });
  // Crackles land anywhere in the loop, wrapping round its end like the rest of the fire.
  for (int k = 0; k < 40; ++k) {
    const std::size_t at = static_cast<std::size_t>(noise.unit() * static_cast<double>(out.size()));
    const double level = 0.3 + 0.7 * noise.unit();
    // With a tau of 2 to 5 ms, the 30 ms event is at least six times as long, so a crackle has
    // died down before it is cut.
    const double tau = 0.002 + 0.003 * noise.unit();
    Filter snap;
    addEvent(out, at, framesOf(0.03), true, [&](double t) {
      return static_cast<float>(2.0 * level * snap.process(noise.next(), 2500.0, 0.7).high * decay(t, tau));
    });
  }
  normalise(out, 0.6f);
}

void chopper(std::span<float> out) {
  Noise noise(131u);
  Filter hum;
  addNoiseLoop(out, 0.1, [&](std::size_t) { return 0.3f * hum.process(noise.next(), 150.0, 0.7).low; });
  // Rotor blades slapping the air 17 times a second.
  constexpr int slaps = 17;
  for (int k = 0; k < slaps; ++k) {
    Filter slap;
    // Multiplying before dividing spreads the rounding: for 100 frames the slaps start at 0, 5,
    // 11, 17 and so on up to 94. The count is fixed per clip, so 17 a second holds for a clip of
    // one second.
    const std::size_t at = out.size() * static_cast<std::size_t>(k) / slaps;
    addEvent(out, at, framesOf(0.12), true, [&](double t) {
      const double air = slap.process(noise.next(), 400.0, 0.9).low * decay(t, 0.02);
      return static_cast<float>(air + 0.8 * std::sin(kTwoPi * 75.0 * t) * decay(t, 0.03));
    });
  }
  addVibratoTone(out, 2200.0, 0.03, 3.0, 10.0);
  normalise(out, 0.6f);
}

void click(std::span<float> out) {
  Noise noise(141u);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The overtone is an octave up and dies twice as fast, and the noise is shorter still, so it
    // colours just the attack.
    out[i] = static_cast<float>(std::sin(kTwoPi * 1900.0 * t) * decay(t, 0.006) +
                                0.3 * std::sin(kTwoPi * 3800.0 * t) * decay(t, 0.003) +
                                0.2 * noise.next() * decay(t, 0.001));
  }
  fadeEdges(out, 0.0005, 0.005);
  normalise(out, 0.6f);
}

void sliderTick(std::span<float> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    out[i] = static_cast<float>(std::sin(kTwoPi * 3300.0 * t) * decay(t, 0.0025));
  }
  fadeEdges(out, 0.0005, 0.005);
  normalise(out, 0.35f);
}

}  // namespace engine::audio::synth
