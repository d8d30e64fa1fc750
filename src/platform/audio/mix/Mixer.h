#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/mix/AudioClip.h"

namespace engine::audio {

using VoiceId = int;
inline constexpr VoiceId kNoVoice = 0;  // ids start at 1 and are never reused

// What a voice is doing, as the game sees it.
struct VoiceState {
  const AudioClip* clip = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playing = false;  // started and not yet ended or stopped (a paused voice is still playing)
  bool paused = false;
  bool muted = false;  // a muted voice keeps moving through its clip, silently
  double positionSeconds = 0.0;
};

// Mixes the game's voices into stereo output. The audio device's thread calls fill();
// the game thread starts and changes voices; every call holds one mutex for a short
// time, so both may run at once. Without a device (headless runs, no sound card) the
// game calls advance() instead, which moves every voice exactly as fill() would: a
// one-shot ends after the same number of frames either way.
//
// A voice points at its clip: the clip must outlive the voice and its fading tail
// (see plays()).
class Mixer {
 public:
  static constexpr float kMaxPitch = 8.0f;
  // Output under this passes untouched; above it the limiter bends peaks towards 1.
  static constexpr float kLimiterKnee = 0.75f;

  Mixer() = default;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Starts `clip` on a new voice. Volume is clamped to 0..1 and pitch (the playback
  // rate: 2 is an octave up and twice as fast) to 0..kMaxPitch; at pitch 0 a voice
  // stands still and is silent. kNoVoice for a null or empty clip.
  VoiceId play(const AudioClip* clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
  // Like play(), but the voice forgets itself once it ends or is stopped: for clicks
  // and crashes that nobody needs to follow.
  VoiceId playOneShot(const AudioClip* clip, float volume = 1.0f, float pitch = 1.0f);

  // Plays an existing voice again from the start of its clip, unpaused.
  void restart(VoiceId voice);
  // Back to the start of the clip, silent until restart(); the voice and its settings stay.
  void stop(VoiceId voice);
  void pause(VoiceId voice);
  void resume(VoiceId voice);
  // Forgets the voice; its id then answers like an unknown one.
  void release(VoiceId voice);
  void releaseAll();

  void setVolume(VoiceId voice, float volume);
  void setPitch(VoiceId voice, float pitch);
  void setLoop(VoiceId voice, bool loop);
  void setMuted(VoiceId voice, bool muted);
  // Seconds into the clip; past the end a loop wraps round and a one-shot ends.
  void setPosition(VoiceId voice, double seconds);

  // Playing and not paused. False for an unknown or released voice.
  bool isPlaying(VoiceId voice) const;
  bool isPaused(VoiceId voice) const;
  double position(VoiceId voice) const;
  std::optional<VoiceState> state(VoiceId voice) const;
  std::size_t voiceCount() const;
  // Whether a voice, or the fading tail of one, reads `clip`.
  bool plays(const AudioClip& clip) const;

  // Applied to the sum of all voices; changes glide over a few milliseconds so a
  // slider never clicks.
  void setMasterVolume(float volume);
  float masterVolume() const;
  void setMasterMuted(bool muted);
  bool masterMuted() const;

  // Overwrites `frames` interleaved stereo frames (left, right) with the mix. A voice
  // that is stopped, paused or released while it sounds fades out over kFadeOutSeconds
  // from where it was, so nothing is cut off mid-wave.
  static constexpr double kFadeOutSeconds = 0.03;
  void fill(float* stereoOut, int frames);
  // Moves every voice on by `seconds` of output without producing sound. Fractions of
  // a frame are carried to the next call, so many small steps add up exactly.
  void advance(double seconds);

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    VoiceState state;
    double frame = 0.0;  // read position in clip frames
    float gain = 0.0f;   // gain actually applied, gliding towards the target
    bool releaseWhenDone = false;
  };
  // The last moments of a voice that was stopped while it sounded: it plays on
  // from where it was, its gain falling by `step` a frame until it is silent.
  struct Tail {
    const AudioClip* clip = nullptr;
    double frame = 0.0;
    float pitch = 1.0f;
    bool loop = false;
    float gain = 0.0f;
    float step = 0.0f;
  };

  Voice* find(VoiceId voice);
  const Voice* find(VoiceId voice) const;
  VoiceId start(const AudioClip* clip, float volume, float pitch, bool loop, bool releaseWhenDone);
  static void moveOn(Voice& voice, std::int64_t frames);
  static void mixVoice(Voice& voice, float* stereoOut, int frames);
  static bool mixTail(Tail& tail, float* stereoOut, int frames);  // false once silent
  void fadeOut(const Voice& voice);
  void dropFinishedOneShots();

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;  // sorted by id
  std::vector<Tail> tails_;
  VoiceId nextId_ = 1;
  float masterVolume_ = 1.0f;
  bool masterMuted_ = false;
  float masterGain_ = 1.0f;
  double framesOwed_ = 0.0;
};

}  // namespace engine::audio
