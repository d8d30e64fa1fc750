// The menu and level music and the completion jingle: soft chords, a plucked bass, an
// arpeggio and light drums. Every note is laid into the loop with wrap-round, so the
// tail of the last bar rings on into the first and the loop has no seam.

#include <array>
#include <cmath>

#include "platform/audio/mix/SynthClips.h"
#include "platform/audio/mix/SynthTools.h"

namespace engine::audio::synth {

namespace {

struct Chord {
  int root;  // MIDI note of the root, around C4
  bool minor;
};

struct Song {
  std::array<Chord, 8> bars;
  std::array<int, 8> arpeggio;  // chord tones (0 root, 1 third, 2 fifth, 3 octave) per eighth
  double kickLevel;
  bool kickOnEveryBeat;
  double snareLevel;
  bool bassEighths;
  std::uint32_t seed;
};

constexpr int kBeatsPerBar = 4;

// An index of 4 or more climbs an octave for every four steps, so 3 and 4 both give the root an
// octave up. For A minor (root 57), index 1 gives 60 and index 2 gives 64. The index must not be
// negative, as the remainder is used as an array position.
int chordTone(const Chord& chord, int index) {
  static constexpr std::array<int, 4> kMajor{0, 4, 7, 12};
  static constexpr std::array<int, 4> kMinor{0, 3, 7, 12};
  const auto step = static_cast<std::size_t>(index % 4);
  return chord.root + (chord.minor ? kMinor[step] : kMajor[step]) + 12 * (index / 4);
}

// A soft bell: a sine with a quickly fading octave and twelfth on top.
class Bell {
 public:
  Bell(double hz, double tau)
      : fundamental_(hz),
        octave_(2.0 * hz),
        twelfth_(3.0 * hz),
        ring_(tau),
        octaveRing_(tau * 0.4),
        twelfthRing_(tau * 0.25) {}
  // Call once per sample in order: the oscillators and decays step on by themselves, and `t` only
  // shapes the 3 ms attack that keeps the strike from clicking.
  double next(double t) {
    const double s =
        fundamental_.next() + 0.25 * octave_.next() * octaveRing_.next() + 0.08 * twelfth_.next() * twelfthRing_.next();
    // ring_ also scales the overtones, so they die faster than their own decays suggest: with tau
    // 0.3 the octave's time constant is about 0.086 s and the twelfth's 0.06 s.
    return s * ring_.next() * std::min(1.0, t / 0.003);
  }

 private:
  Sine fundamental_, octave_, twelfth_;
  Decay ring_, octaveRing_, twelfthRing_;
};

void addPad(std::span<float> out, std::size_t start, double seconds, double hz) {
  const double release = 0.6;
  // Two voices a hair apart in pitch make the chord shimmer gently.
  Sine low(hz * 0.999), high(hz * 1.001), octave(2.0 * hz), twelfth(3.0 * hz);
  // The event outlasts the chord by `release`, so the fade begins just as the next bar's pad
  // swells in.
  addEvent(out, start, framesOf(seconds + release), true, [&](double t) {
    const double e = envelope(t, 0.15, seconds + release, release);
    const double s = low.next() + high.next() + 0.2 * octave.next() + 0.08 * twelfth.next();
    return static_cast<float>(0.05 * e * s);
  });
}

void addBass(std::span<float> out, std::size_t start, double seconds, double hz) {
  Sine root(hz), octave(2.0 * hz), twelfth(3.0 * hz);
  Decay pluck(0.35);
  addEvent(out, start, framesOf(seconds), true, [&](double t) {
    // The pluck has not died away when a short note ends (after 0.227 s it is still at about
    // 0.52), so the last 30 ms are faded to avoid a click.
    const double e = std::min(1.0, t / 0.005) * pluck.next() * envelope(t, 0.0, seconds, 0.03);
    const double s = root.next() + 0.3 * octave.next() + 0.1 * twelfth.next();
    return static_cast<float>(0.3 * e * s);
  });
}

void addKick(std::span<float> out, std::size_t start, double level) {
  double phase = 0.0;
  Decay body(0.18);
  addEvent(out, start, framesOf(0.35), true, [&](double t) {
    // The pitch drops from 110 Hz towards 45 Hz, passing about 69 Hz after 0.04 s. Phase is summed
    // sample by sample because sin(2 pi f t) with a changing f would give the wrong pitch.
    phase += kTwoPi * (45.0 + 65.0 * decay(t, 0.04)) / kSampleRate;
    return static_cast<float>(level * std::sin(phase) * body.next() * std::min(1.0, t / 0.002));
  });
}

// `noise` is shared by all the drums of a song, so each hit takes a fresh stretch of it and no two
// are identical. Adding, removing or reordering hits therefore changes the noise of the later
// ones.
void addSnare(std::span<float> out, std::size_t start, double level, Noise& noise) {
  Filter body;
  Sine drum(190.0);
  Decay rattleFade(0.09), drumFade(0.05);
  addEvent(out, start, framesOf(0.3), true, [&](double t) {
    const double rattle = body.process(noise.next(), 1800.0, 0.8).band * rattleFade.next();
    const double tone = 0.5 * drum.next() * drumFade.next();
    return static_cast<float>(level * (rattle + tone) * std::min(1.0, t / 0.001));
  });
}

void addHat(std::span<float> out, std::size_t start, double level, Noise& noise) {
  Filter air;
  Decay fade(0.025);
  addEvent(out, start, framesOf(0.08), true, [&](double t) {
    return static_cast<float>(level * air.process(noise.next(), 7000.0, 0.7).high * fade.next() *
                              std::min(1.0, t / 0.001));
  });
}

// The tempo comes from the buffer length: the song always fills `out` with its eight bars, so a
// longer buffer plays slower, at the same pitch.
void renderSong(std::span<float> out, const Song& song) {
  const std::size_t bars = song.bars.size();
  const double barFrames = static_cast<double>(out.size()) / static_cast<double>(bars);
  const double beatFrames = barFrames / kBeatsPerBar;
  const double beatSeconds = beatFrames / kSampleRate;
  // Positions are rounded from the exact beat count since the start of the song, so rounding
  // errors never add up from bar to bar.
  const auto at = [&](double beats) { return static_cast<std::size_t>(std::lround(beats * beatFrames)); };
  Noise noise(song.seed);

  for (std::size_t bar = 0; bar < bars; ++bar) {
    const Chord& chord = song.bars[bar];
    const double barStart = static_cast<double>(bar * kBeatsPerBar);
    for (int tone = 0; tone < 3; ++tone) {
      addPad(out, at(barStart), kBeatsPerBar * beatSeconds, midiToHz(chordTone(chord, tone)));
    }
    const double bassHz = midiToHz(chord.root - 24);
    if (song.bassEighths) {
      for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
        // The last eighth of each half bar, 3 and 7, jumps up an octave.
        const double hz = eighth % 4 == 3 ? bassHz * 2.0 : bassHz;
        addBass(out, at(barStart + 0.5 * eighth), 0.5 * beatSeconds, hz);
      }
    } else {
      // Three notes fill the bar: the root for 1.5 beats, the fifth for half a beat as a pickup,
      // then the root again for two.
      addBass(out, at(barStart), 1.5 * beatSeconds, bassHz);
      addBass(out, at(barStart + 1.5), 0.5 * beatSeconds, midiToHz(chordTone(chord, 2) - 24));
      addBass(out, at(barStart + 2.0), 2.0 * beatSeconds, bassHz);
    }
    for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
      const double hz = midiToHz(chordTone(chord, song.arpeggio[static_cast<std::size_t>(eighth)]) + 12);
      const double accent = eighth % 2 == 0 ? 1.0 : 0.7;
      Bell bell(hz, 0.3);
      // At 0.9 s a note rings well past the next eighth, so neighbouring notes overlap.
      addEvent(out, at(barStart + 0.5 * eighth), framesOf(0.9), true,
               [&](double t) { return static_cast<float>(0.07 * accent * bell.next(t)); });
    }
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      if (song.kickOnEveryBeat || beat % 2 == 0) addKick(out, at(barStart + beat), song.kickLevel);
      if (beat % 2 == 1) addSnare(out, at(barStart + beat), song.snareLevel, noise);
      addHat(out, at(barStart + beat), 0.05, noise);
      addHat(out, at(barStart + beat + 0.5), 0.03, noise);
    }
  }
  // The layers are summed without a limit and scaled once here, so the levels above only set the
  // balance between them. Raising one that lifts the peak makes all the others quieter.
  normalise(out, 0.55f);
}

}  // namespace

void menuMusic(std::span<float> out) {
  // C, A minor, F, G, C, E minor, F, G: unhurried, in a major key.
  static constexpr Song song{
      {{{60, false}, {57, true}, {53, false}, {55, false}, {60, false}, {52, true}, {53, false}, {55, false}}},
      {0, 1, 2, 3, 2, 1, 2, 1},
      0.3,
      false,
      0.1,
      false,
      151u,
  };
  renderSong(out, song);
}

// The second half goes A minor, F, G, E major; the E chord's third (52 + 4 = 56) sits a semitone
// under the A that opens the loop and leads back to it.
void gameMusic(std::span<float> out) {
  // A minor, F, C, G with a driving bass and a kick on every beat.
  static constexpr Song song{
      {{{57, true}, {53, false}, {60, false}, {55, false}, {57, true}, {53, false}, {55, false}, {52, false}}},
      {0, 2, 3, 2, 1, 2, 3, 1},
      0.45,
      true,
      0.18,
      true,
      161u,
  };
  renderSong(out, song);
}

void jingle(std::span<float> out) {
  // Up the C major chord, then the whole chord rings out.
  constexpr int run[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    Bell bell(midiToHz(run[k]), 0.25);
    // No wrap here or for the chord below: this is a one-shot, and a wrapped tail would sound
    // under its opening notes.
    addEvent(out, framesOf(0.11 * k), framesOf(1.0), false,
             [&](double t) { return static_cast<float>(0.5 * bell.next(t)); });
  }
  constexpr int chord[] = {48, 60, 72, 76, 79, 84, 91};
  for (int note : chord) {
    Bell bell(midiToHz(note), 0.55);
    const double level = note < 60 ? 0.45 : (note > 84 ? 0.15 : 0.3);
    // out.size() frames is more than fits after the 0.5 s start; addEvent stops at the end of the
    // buffer, so the chord rings for all the time left.
    addEvent(out, framesOf(0.5), out.size(), false, [&](double t) { return static_cast<float>(level * bell.next(t)); });
  }
  // The chord is still sounding when the buffer ends, so the last 0.2 s bring it to silence.
  // Scaling comes afterwards so that the peak is measured on the faded sound.
  fadeEdges(out, 0.001, 0.2);
  normalise(out, 0.7f);
}

}  // namespace engine::audio::synth
