/*
 * Plays clips of known shape through a mixer and works out from the output what each voice did.
 * Constant clips turn the output into a reading of the gain, and ramps turn it into a reading of
 * the position. Time moves in two ways, through fill(), which writes stereo frames, and through
 * advance(), which writes nothing, and both must leave voices in the same state. Changes of volume
 * glide and silenced voices leave a fading tail, so many tests run past these before they expect a
 * settled level or silence.
 */
#include "platform/audio/mix/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace engine::audio {
namespace {

// Volume changes glide for 5 ms (220.5 frames); after this many frames they have arrived.
constexpr int kGlideFrames = 221;
// A voice stopped while it sounds fades out over this many frames.
constexpr int kFadeOutFrames = static_cast<int>(Mixer::kFadeOutSeconds * kSampleRate) + 1;
// Clips hold 16-bit samples: a level given as a float comes back within one step of it.
constexpr float kSampleStep = 1.0f / AudioClip::kFullScale;

// Every sample is the same, so pitch and position cannot alter the level, and the output divided
// by value is the gain.
AudioClip constantClip(float value, std::size_t frames) {
  return AudioClip::fromFloats("constant", std::vector<float>(frames, value), false);
}

// 0, step, 2 step, ...: makes the read position visible in the output.
AudioClip rampClip(std::size_t frames, float step) {
  std::vector<float> sound(frames);
  // Callers keep step times frames below 1.0, since fromFloats() would flatten anything louder and
  // the position could no longer be read from the level.
  for (std::size_t i = 0; i < frames; ++i) sound[i] = step * static_cast<float>(i);
  return AudioClip::fromFloats("ramp", sound, true);
}

// The left channel of `frames` frames of output, after checking that right matches it.
std::vector<float> mixLeft(Mixer& mixer, int frames) {
  // The filler lies far outside the range of sound, so a frame that fill() left unwritten shows up
  // in the checks.
  std::vector<float> stereo(2 * static_cast<std::size_t>(frames), 123.0f);
  mixer.fill(stereo.data(), frames);
  std::vector<float> left(static_cast<std::size_t>(frames));
  for (std::size_t k = 0; k < left.size(); ++k) {
    EXPECT_EQ(stereo[2 * k], stereo[2 * k + 1]) << "frame " << k;
    left[k] = stereo[2 * k];
  }
  return left;
}

// Counts samples that are not exactly zero, so it suits constant clips; the first sample of a ramp
// is zero and would not count.
int soundingFrames(const std::vector<float>& out) {
  int count = 0;
  for (float s : out) count += s != 0.0f;
  return count;
}

double seconds(int frames) { return frames / static_cast<double>(kSampleRate); }

// Volumes multiply, so 0.4 at voice 0.5 and master 0.5 gives 0.1. Requests outside 0 to 1 are held
// to that range: 3.0 acts as 1.0 and -1.0 as silence.
TEST(Mixer, OutputFollowsVoiceAndMasterVolume) {
  struct Case {
    float voice, master, expected;
  };
  const AudioClip clip = constantClip(0.4f, 1000);
  for (const Case& c :
       {Case{1.0f, 1.0f, 0.4f}, Case{0.5f, 1.0f, 0.2f}, Case{0.25f, 1.0f, 0.1f}, Case{0.0f, 1.0f, 0.0f},
        Case{1.0f, 0.5f, 0.2f}, Case{0.5f, 0.5f, 0.1f}, Case{3.0f, 1.0f, 0.4f}, Case{-1.0f, 1.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "voice " << c.voice << " master " << c.master);
    Mixer mixer;
    mixer.setMasterVolume(c.master);
    mixer.play(&clip, c.voice, 1.0f, true);
    const std::vector<float> out = mixLeft(mixer, 600);
    // The first frame at which any glide has surely arrived; the last frame then shows that the
    // level holds.
    EXPECT_NEAR(out[kGlideFrames], c.expected, kSampleStep);
    EXPECT_NEAR(out.back(), c.expected, kSampleStep);
  }
}

TEST(Mixer, VoicesAddUp) {
  const AudioClip a = constantClip(0.1f, 100);
  const AudioClip b = constantClip(0.25f, 100);
  Mixer mixer;
  mixer.play(&a);
  mixer.play(&b, 0.8f);
  // Frame 5 is far too early for a glide to have ended, so a new voice must start at its own
  // volume: 0.1 + 0.2 = 0.3.
  EXPECT_NEAR(mixLeft(mixer, 10)[5], 0.1f + 0.8f * 0.25f, kSampleStep);
}

// A one-shot of n frames at pitch p sounds for n / p frames and then ends, whether the
// device pulls it through fill() or a headless run moves it on with advance().
TEST(Mixer, PitchSetsHowLongAOneShotLasts) {
  const AudioClip clip = constantClip(0.5f, 1000);
  for (float pitch : {0.5f, 1.0f, 2.0f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    // At pitch 3 this is 334: frame 333 reads position 999, still inside the clip, and the next
    // would read 1002.
    const int expected = static_cast<int>(std::ceil(1000 / pitch));

    Mixer pulled;
    const VoiceId voice = pulled.play(&clip, 1.0f, pitch);
    // Pulls twice the expected length, so a voice that sounds too long is counted as well.
    EXPECT_EQ(soundingFrames(mixLeft(pulled, 2 * expected)), expected);
    EXPECT_FALSE(pulled.isPlaying(voice));

    Mixer headless;
    const VoiceId silent = headless.play(&clip, 1.0f, pitch);
    headless.advance(seconds(expected - 1));
    EXPECT_TRUE(headless.isPlaying(silent));
    headless.advance(seconds(1));
    EXPECT_FALSE(headless.isPlaying(silent));
  }
}

// Runs one voice through each path in equal chunks and compares them after every step. Positions
// are compared exactly, so both paths must round in the same way.
TEST(Mixer, FillAndAdvanceLeaveVoicesInTheSameState) {
  struct Case {
    float pitch;
    bool loop;
    int chunkFrames;
  };
  const AudioClip clip = constantClip(0.3f, 5000);
  for (const Case& c : {Case{1.0f, false, 735}, Case{1.3f, false, 64}, Case{0.7f, false, 1024}, Case{2.5f, true, 735},
                        Case{1.0f, true, 1000}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " chunk " << c.chunkFrames);
    Mixer pulled;
    Mixer headless;
    const VoiceId a = pulled.play(&clip, 1.0f, c.pitch, c.loop);
    const VoiceId b = headless.play(&clip, 1.0f, c.pitch, c.loop);
    std::vector<float> buffer(2 * static_cast<std::size_t>(c.chunkFrames));
    bool ended = false;
    // Enough steps to cover the clip twice: at pitch 1 with chunks of 735 frames, 10000 / 735
    // gives 13, plus 2 makes 15.
    const int steps = static_cast<int>(2 * clip.frameCount() / (c.pitch * c.chunkFrames)) + 2;
    for (int step = 0; step < steps; ++step) {
      pulled.fill(buffer.data(), c.chunkFrames);
      headless.advance(seconds(c.chunkFrames));
      ASSERT_EQ(pulled.isPlaying(a), headless.isPlaying(b)) << "step " << step;
      ASSERT_EQ(pulled.position(a), headless.position(b)) << "step " << step;
      ended = ended || !pulled.isPlaying(a);
    }
    // Makes sure that the one-shots really reached their end within the run and that the loops
    // never stopped.
    EXPECT_EQ(ended, !c.loop);
  }
}

TEST(Mixer, AdvanceCarriesFractionsOfAFrame) {
  const AudioClip clip = constantClip(0.3f, 44100);
  Mixer mixer;
  const VoiceId voice = mixer.play(&clip);
  for (int i = 0; i < 441; ++i) mixer.advance(0.1 / kSampleRate);  // a tenth of a frame each
  // The calls add up to 44.1 frames. Only whole frames move the voice, and the spare tenth keeps
  // rounding in the sum from deciding between 43 and 44.
  EXPECT_NEAR(mixer.position(voice), seconds(44), 1e-9);
}

TEST(Mixer, LoopWrapsRoundAndInterpolatesAcrossTheLoopPoint) {
  const AudioClip ramp = rampClip(100, 0.005f);
  Mixer mixer;
  const VoiceId voice = mixer.play(&ramp, 1.0f, 1.0f, true);
  const std::vector<float> out = mixLeft(mixer, 250);
  // Frame 100 reads sample 0 again, and after 250 frames the voice stands at 250 - 2 * 100 = 50.
  for (int k : {0, 99, 100, 101, 249}) EXPECT_NEAR(out[k], ramp.sample(k % 100), 1e-6) << "frame " << k;
  EXPECT_TRUE(mixer.isPlaying(voice));
  EXPECT_NEAR(mixer.position(voice), seconds(50), 1e-12);

  // Half a frame past the last sample lies halfway back to the first.
  mixer.setPosition(voice, seconds(99));
  // At half pitch the next three frames read positions 99, 99.5 and 100. The middle one mixes
  // 0.495 with the first sample, 0, to give 0.2475. A jump within the clip leaves no fading tail,
  // which would spoil these sums.
  mixer.setPitch(voice, 0.5f);
  const std::vector<float> slow = mixLeft(mixer, 3);
  EXPECT_NEAR(slow[1], 0.5f * (ramp.sample(99) + ramp.sample(0)), 1e-6);
  EXPECT_NEAR(slow[2], ramp.sample(0), 1e-6);
}

TEST(Mixer, SlowPitchReadsBetweenSamples) {
  const AudioClip ramp = rampClip(100, 0.01f);
  Mixer mixer;
  mixer.play(&ramp, 1.0f, 0.25f);
  const std::vector<float> out = mixLeft(mixer, 40);
  // Frame 6 reads position 1.5, halfway between 0.01 and 0.02, which is 0.015 or 0.0025 * 6.
  for (int k = 0; k < 40; ++k) EXPECT_NEAR(out[k], 0.0025f * k, kSampleStep) << "frame " << k;
}

TEST(Mixer, PausedVoiceIsSilentAndResumesWhereItStopped) {
  const AudioClip ramp = rampClip(1000, 0.0005f);
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "advance" : "fill");
    Mixer mixer;
    const VoiceId voice = mixer.play(&ramp);
    mixLeft(mixer, 100);
    mixer.pause(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_TRUE(mixer.isPaused(voice));
    if (headless) {
      // Time passes for the mixer but not for the paused voice. No tail may be left afterwards, or
      // it would add to the single frame read after resume().
      mixer.advance(seconds(500));
    } else {
      // The tail of the pause has to play out before silence can be expected.
      mixLeft(mixer, kFadeOutFrames);
      EXPECT_EQ(soundingFrames(mixLeft(mixer, 500)), 0);
    }
    EXPECT_NEAR(mixer.position(voice), seconds(100), 1e-12);
    mixer.resume(voice);
    EXPECT_TRUE(mixer.isPlaying(voice));
    // The voice comes back at full level in its first frame, reading sample 100, the one after the
    // last it played.
    EXPECT_NEAR(mixLeft(mixer, 1)[0], ramp.sample(100), 1e-6);
  }
}

TEST(Mixer, MutingSilencesButTimeGoesOn) {
  const AudioClip clip = constantClip(0.5f, 10000);
  for (bool master : {false, true}) {
    SCOPED_TRACE(master ? "master mute" : "voice mute");
    Mixer mixer;
    const VoiceId voice = mixer.play(&clip, 1.0f, 1.0f, true);
    mixLeft(mixer, 100);
    if (master) {
      mixer.setMasterMuted(true);
    } else {
      mixer.setMuted(voice, true);
    }
    const std::vector<float> fading = mixLeft(mixer, kGlideFrames + 100);
    // One frame into the glide the gain has fallen by about 1 / 220.5, so the level is still near
    // 0.498.
    EXPECT_GT(fading[0], 0.45f) << "muting must glide, not click";
    // The glide must land on exactly zero, not merely come close to it.
    for (std::size_t k = kGlideFrames; k < fading.size(); ++k) ASSERT_EQ(fading[k], 0.0f) << "frame " << k;
    EXPECT_NEAR(mixer.position(voice), seconds(100 + kGlideFrames + 100), 1e-12);
    EXPECT_TRUE(mixer.isPlaying(voice));

    // Both mutes are lifted whichever one was set; lifting a mute that is not on changes nothing.
    mixer.setMasterMuted(false);
    mixer.setMuted(voice, false);
    EXPECT_NEAR(mixLeft(mixer, kGlideFrames + 1).back(), 0.5f, kSampleStep);
  }
}

TEST(Mixer, VolumeChangesGlideInsteadOfJumping) {
  const AudioClip clip = constantClip(0.6f, 10000);
  Mixer mixer;
  const VoiceId voice = mixer.play(&clip, 1.0f, 1.0f, true);
  mixLeft(mixer, 10);
  mixer.setVolume(voice, 0.0f);
  const std::vector<float> out = mixLeft(mixer, kGlideFrames + 10);
  for (std::size_t k = 1; k < out.size(); ++k) {
    ASSERT_LE(out[k], out[k - 1]);
    // A glide of 220.5 frames from 0.6 falls by about 0.0027 a frame, well under this limit, while
    // a jump would be 0.6.
    ASSERT_LT(out[k - 1] - out[k], 0.01f) << "frame " << k;
  }
  EXPECT_EQ(out.back(), 0.0f);
}

// One to four voices sum to 0.5, 1.0, 1.5 and 2.0, and each sum must come out louder than the one
// before yet never above 1.0.
TEST(Mixer, LoudMixesBendIntoFullScale) {
  const AudioClip half = constantClip(0.5f, 1000);
  const AudioClip negative = constantClip(-0.5f, 1000);
  float previous = 0.0f;
  for (int voices : {1, 2, 3, 4, 40}) {
    SCOPED_TRACE(testing::Message() << voices << " voices");
    Mixer mixer;
    Mixer below;
    for (int v = 0; v < voices; ++v) {
      mixer.play(&half);
      below.play(&negative);
    }
    const float out = mixLeft(mixer, 10)[5];
    EXPECT_LE(out, 1.0f);
    // With 40 voices the sum is 20, where the curve is so flat that floats may no longer tell
    // levels apart, so only the limits are checked.
    if (voices <= 4) {
      EXPECT_GT(out, previous) << "louder input must stay louder";
    }
    // The curve must treat both signs alike, or loud sounds would shift to one side of zero.
    EXPECT_EQ(mixLeft(below, 10)[5], -out);
    previous = out;
  }
  EXPECT_GT(previous, 0.99f);

  Mixer quiet;
  const AudioClip soft = constantClip(0.7f, 100);
  quiet.play(&soft);
  // The bend may start only above 0.7, so that ordinary mixes come out as they went in.
  EXPECT_FLOAT_EQ(mixLeft(quiet, 10)[5], soft.sample(0)) << "a mix below the knee passes untouched";
}

// The NaN is stored as 0 when the clip is made. Added to a mix as it was, it would turn the whole
// sum into NaN, other voices included.
TEST(Mixer, BrokenSamplesDoNotReachTheSpeakers) {
  const AudioClip broken = constantClip(std::numeric_limits<float>::quiet_NaN(), 100);
  Mixer mixer;
  mixer.play(&broken);
  EXPECT_EQ(mixLeft(mixer, 10)[5], 0.0f);
}

TEST(Mixer, StopRewindsAndRestartPlaysAgain) {
  const AudioClip ramp = rampClip(1000, 0.0005f);
  Mixer mixer;
  const VoiceId voice = mixer.play(&ramp, 0.5f, 1.5f);
  mixLeft(mixer, 200);
  mixer.stop(voice);
  EXPECT_FALSE(mixer.isPlaying(voice));
  EXPECT_EQ(mixer.position(voice), 0.0);
  // stop() rewinds the voice at once, but its tail still sounds and has to be played out first.
  mixLeft(mixer, kFadeOutFrames);
  EXPECT_EQ(soundingFrames(mixLeft(mixer, 50)), 0);

  // restart() needs only the id, because a stopped voice keeps its clip, volume and pitch.
  mixer.restart(voice);
  EXPECT_TRUE(mixer.isPlaying(voice));
  const auto state = mixer.state(voice);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->volume, 0.5f);
  EXPECT_EQ(state->pitch, 1.5f);
  // From the top again: the second frame reads 1.5 samples in, at half volume.
  EXPECT_NEAR(mixLeft(mixer, 2)[1], 0.5f * 0.5f * (ramp.sample(1) + ramp.sample(2)), 1e-7);
}

// However a sounding voice is silenced, the output falls to nothing in small steps
// over the fade, carrying on through the clip from where the voice was.
TEST(Mixer, SilencedVoicesFadeOutInsteadOfCutting) {
  // Far longer than the run below, so the output can fall only because of the fade and not because
  // the clip ended. It is still shorter than the 10 seconds used in the last case.
  const AudioClip clip = constantClip(0.5f, 100000);
  const AudioClip ramp = rampClip(5000, 0.0001f);
  struct Case {
    const char* name;
    void (*silence)(Mixer&, VoiceId);
    bool voiceStays;  // and with it the voice's hold on its clip
  };
  for (const Case& c : {Case{"stop", [](Mixer& m, VoiceId v) { m.stop(v); }, true},
                        Case{"pause", [](Mixer& m, VoiceId v) { m.pause(v); }, true},
                        Case{"release", [](Mixer& m, VoiceId v) { m.release(v); }, false},
                        Case{"release all", [](Mixer& m, VoiceId) { m.releaseAll(); }, false},
                        Case{"set past the end", [](Mixer& m, VoiceId v) { m.setPosition(v, 10.0); }, true}}) {
    SCOPED_TRACE(c.name);
    Mixer mixer;
    const VoiceId voice = mixer.play(&clip);
    mixLeft(mixer, 100);
    c.silence(mixer, voice);
    // A released voice is gone, but its tail goes on reading the clip's samples, so the clip must
    // stay alive until plays() says no.
    EXPECT_TRUE(mixer.plays(clip)) << "the fading tail still reads the clip";
    EXPECT_FALSE(mixer.plays(ramp));
    const std::vector<float> out = mixLeft(mixer, kFadeOutFrames + 100);
    EXPECT_GT(out[0], 0.49f);
    for (std::size_t k = 1; k < out.size(); ++k) {
      ASSERT_LE(out[k], out[k - 1]) << "frame " << k;
      // Allows twice the step of an even fade, which is 0.5 / kFadeOutFrames.
      ASSERT_LT(out[k - 1] - out[k], 0.5f * 2 / kFadeOutFrames) << "frame " << k;
    }
    EXPECT_GT(soundingFrames(out), kFadeOutFrames - 10);
    EXPECT_EQ(soundingFrames(mixLeft(mixer, 100)), 0);
    // A stopped or paused voice holds its clip even in silence, because it can be started again.
    // After a release the hold ends with the tail.
    EXPECT_EQ(mixer.plays(clip), c.voiceStays);
  }

  Mixer mixer;
  const VoiceId voice = mixer.play(&ramp, 1.0f, 2.0f, true);
  mixLeft(mixer, 100);
  mixer.stop(voice);
  // The fade is a straight line over kFadeOutFrames - 1 frames and has already taken one step in
  // its first frame.
  const float gain = 1.0f - 1.0f / (kFadeOutFrames - 1);
  EXPECT_NEAR(mixLeft(mixer, 1)[0], gain * ramp.sample(200), 1e-4) << "the tail plays on from frame 200 at pitch 2";
}

TEST(Mixer, ReleasedAndFinishedOneShotVoicesAreForgotten) {
  const AudioClip clip = constantClip(0.5f, 100);
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "advance" : "fill");
    Mixer mixer;
    const VoiceId kept = mixer.play(&clip);
    const VoiceId shot = mixer.playOneShot(&clip);
    const VoiceId released = mixer.play(&clip, 1.0f, 1.0f, true);
    mixer.release(released);
    EXPECT_FALSE(mixer.state(released).has_value());
    // The released voice leaves the count at once, even while its tail is still to be heard.
    EXPECT_EQ(mixer.voiceCount(), 2u);
    if (headless) {
      mixer.advance(seconds(200));
    } else {
      mixLeft(mixer, 200);
    }
    EXPECT_TRUE(mixer.state(kept).has_value()) << "a plain voice stays for restart()";
    EXPECT_FALSE(mixer.state(shot).has_value());
    EXPECT_EQ(mixer.voiceCount(), 1u);
  }
}

TEST(Mixer, SetPositionWrapsLoopsAndEndsOneShots) {
  const AudioClip clip = constantClip(0.5f, 1000);
  Mixer mixer;
  const VoiceId loop = mixer.play(&clip, 1.0f, 1.0f, true);
  const VoiceId once = mixer.play(&clip);
  mixer.setPosition(loop, seconds(2300));
  mixer.setPosition(once, seconds(2300));
  // Two whole rounds of 1000 frames drop out of 2300, leaving 300.
  EXPECT_NEAR(mixer.position(loop), seconds(300), 1e-12);
  EXPECT_TRUE(mixer.isPlaying(loop));
  EXPECT_FALSE(mixer.isPlaying(once));
  mixer.setPosition(loop, -5.0);
  // A negative position is held at the start and not wrapped: 5 seconds back, or 220500 frames,
  // would wrap to frame 500.
  EXPECT_EQ(mixer.position(loop), 0.0);
}

TEST(Mixer, OddRequestsAreHarmless) {
  const AudioClip empty{"empty", {}, false};
  const AudioClip clip = constantClip(0.5f, 1000);
  Mixer mixer;
  EXPECT_EQ(mixer.play(nullptr), kNoVoice);
  EXPECT_EQ(mixer.play(&empty), kNoVoice);
  // Ids that name no voice are ignored by the calls that change something, and questions about
  // them get false or 0.
  for (VoiceId unknown : {kNoVoice, VoiceId{-3}, VoiceId{99}}) {
    mixer.setVolume(unknown, 1.0f);
    mixer.setPitch(unknown, 2.0f);
    mixer.pause(unknown);
    mixer.stop(unknown);
    mixer.restart(unknown);
    mixer.setPosition(unknown, 1.0);
    mixer.release(unknown);
    EXPECT_FALSE(mixer.isPlaying(unknown));
    EXPECT_EQ(mixer.position(unknown), 0.0);
  }
  mixer.fill(nullptr, 100);
  mixer.advance(-1.0);
  mixer.advance(std::numeric_limits<double>::quiet_NaN());
  mixer.advance(std::numeric_limits<double>::infinity());

  // A car whose engine is off sets its engine sound's pitch to 0: it stands still, silent.
  for (float pitch : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    const VoiceId voice = mixer.play(&clip, 1.0f, pitch, false);
    EXPECT_EQ(mixer.state(voice)->pitch, 0.0f);
    // The clip's samples are 0.5, so a voice that stood still but was mixed anyway would put out a
    // constant level.
    EXPECT_EQ(soundingFrames(mixLeft(mixer, 100)), 0);
    // One second is far longer than the clip, yet a voice that does not move never reaches its end
    // and so still counts as playing.
    mixer.advance(1.0);
    EXPECT_TRUE(mixer.isPlaying(voice));
    EXPECT_EQ(mixer.position(voice), 0.0);
    mixer.release(voice);
  }
  const VoiceId fast = mixer.play(&clip, 1.0f, 1000.0f);
  EXPECT_EQ(mixer.state(fast)->pitch, Mixer::kMaxPitch);
}

// The audio thread mixes while the game thread starts, changes and drops voices.
TEST(Mixer, GameThreadAndAudioThreadCanWorkAtOnce) {
  // Barely longer than one buffer of 256 frames, so one-shots keep ending on the audio thread
  // while the game thread changes them.
  const AudioClip clip = constantClip(0.2f, 300);
  Mixer mixer;
  std::atomic<bool> done = false;
  std::atomic<int> buffers = 0;
  std::thread audio([&] {
    std::vector<float> buffer(2 * 256);
    while (!done) {
      mixer.fill(buffer.data(), 256);
      ++buffers;
      for (float s : buffer) ASSERT_LE(std::abs(s), 1.0f);
    }
  });
  std::vector<VoiceId> voices;
  // Goes on until the audio thread has mixed 200 buffers, so that the two really overlap however
  // slowly that thread starts.
  for (int i = 0; i < 3000 || buffers < 200; ++i) {
    voices.push_back(i % 3 == 0 ? mixer.playOneShot(&clip)
                                : mixer.play(&clip, 0.5f, 1.0f + (i % 5) * 0.3f, i % 2 == 0));
    // Gives the id of the voice started that many before the newest, or the very first while there
    // are too few. Such a voice may have ended or been released already, which the calls must
    // bear.
    const auto some = [&](std::size_t back) { return voices[voices.size() > back ? voices.size() - 1 - back : 0]; };
    mixer.setVolume(some(3), 0.3f);
    mixer.pause(some(5));
    mixer.stop(some(7));
    // Drops each voice once 20 newer ones exist, which keeps the number of voices bounded.
    mixer.release(some(20));
    if (i % 7 == 0) mixer.advance(0.001);
    mixer.isPlaying(voices.back());
  }
  // The audio thread has to be stopped and joined before mixer and clip go out of scope, as it
  // uses both.
  done = true;
  audio.join();
  mixer.releaseAll();
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

}  // namespace
}  // namespace engine::audio
