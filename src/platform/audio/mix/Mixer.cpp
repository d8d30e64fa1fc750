/*
 * Sums the sounding voices into one mono signal and writes it to both channels of a stereo float
 * buffer. Control calls change a voice under mutex_, while fill() or, without output, advance()
 * moves time on; helpers such as find(), fadeOut() and moveOn() do not lock and need the mutex
 * held. fill() mixes each voice from its position before moving it, then adds the tails, which are
 * short fades left by voices cut off mid-sound, and last applies the master gain and soft limit.
 * Clips are borrowed, so each must outlive the voices and tails that read it.
 */
#include "platform/audio/mix/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {

// Volume changes glide over 5 ms: fast enough to follow the throttle, slow enough not to click.
constexpr float kGlidePerFrame = 1.0f / (0.005f * kSampleRate);

// Above the knee peaks bend smoothly towards 1 instead of being cut off, so a crash
// over loud music crunches rather than crackles.
constexpr float kClipKnee = Mixer::kLimiterKnee;

// The curve meets the straight part at the knee with the same slope, so there is no audible
// corner. Were the knee 0.8, an input of 1.0 would give 0.8 + 0.2 * tanh(1), about 0.95. The sign
// is put back at the end.
float softClip(float x) {
  if (std::isnan(x)) return 0.0f;
  const float magnitude = std::abs(x);
  if (magnitude <= kClipKnee) return x;
  const float bent = kClipKnee + (1.0f - kClipKnee) * std::tanh((magnitude - kClipKnee) / (1.0f - kClipKnee));
  return std::copysign(std::min(bent, 1.0f), x);
}

// Moves at most 1/220.5 per frame and lands exactly on the target, so going from 0 to 1 takes 221
// frames.
float glide(float gain, float target) { return gain + std::clamp(target - gain, -kGlidePerFrame, kGlidePerFrame); }

float clampVolume(float volume) { return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }  // NaN gives 0

// Negative pitch and NaN fail the test and become 0, which holds the voice in place; nothing plays
// backwards.
float clampPitch(float pitch) { return pitch > 0.0f ? std::min(pitch, Mixer::kMaxPitch) : 0.0f; }

float targetGain(const VoiceState& state) { return state.muted ? 0.0f : state.volume; }

constexpr float kFadeOutFrames = static_cast<float>(Mixer::kFadeOutSeconds * kSampleRate);

// The clip's sample at read position `at` (which must lie inside the clip), read
// between samples; a loop's last sample runs on into its first.
float sampleAt(const AudioClip& clip, double at, bool loop) {
  const auto index = static_cast<std::size_t>(at);
  const auto fraction = static_cast<float>(at - static_cast<double>(index));
  const float here = clip.sample(index);
  // Position 10.25 between samples 0.4 and 0.8 reads 0.5. Past the last sample of a clip that does
  // not loop, the neighbour is silence.
  const float next = index + 1 < clip.frameCount() ? clip.sample(index + 1) : (loop ? clip.sample(0) : 0.0f);
  return here + (next - here) * fraction;
}

}  // namespace

Mixer::Voice* Mixer::find(VoiceId voice) {
  // The binary search relies on voices_ being sorted by id: start() appends rising ids and erasing
  // keeps the order. The pointer returned is good only until voices_ next changes.
  const auto it =
      std::lower_bound(voices_.begin(), voices_.end(), voice, [](const Voice& v, VoiceId id) { return v.id < id; });
  return it != voices_.end() && it->id == voice ? &*it : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId voice) const { return const_cast<Mixer*>(this)->find(voice); }

VoiceId Mixer::start(const AudioClip* clip, float volume, float pitch, bool loop, bool releaseWhenDone) {
  // Refusing empty clips here means every voice has a length above zero, which the fmod calls
  // elsewhere divide by.
  if (clip == nullptr || clip->samples.empty()) return kNoVoice;
  Voice voice;
  voice.state.clip = clip;
  voice.state.volume = clampVolume(volume);
  voice.state.pitch = clampPitch(pitch);
  voice.state.loop = loop;
  voice.state.playing = true;
  // Starts at full volume instead of gliding up from 0, which would soften the sound's attack.
  voice.gain = voice.state.volume;
  voice.releaseWhenDone = releaseWhenDone;
  std::lock_guard lock(mutex_);
  // The id is taken under the same lock as the append, or two threads could append out of order
  // and break find().
  voice.id = nextId_++;
  voices_.push_back(voice);
  return voice.id;
}

VoiceId Mixer::play(const AudioClip* clip, float volume, float pitch, bool loop) {
  return start(clip, volume, pitch, loop, false);
}

VoiceId Mixer::playOneShot(const AudioClip* clip, float volume, float pitch) {
  return start(clip, volume, pitch, false, true);
}

void Mixer::restart(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) {
    v->state.playing = true;
    v->state.paused = false;
    v->frame = 0.0;
    v->gain = targetGain(v->state);
  }
}

void Mixer::stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) {
    // The tail copies the position and needs the playing flag still set, so it must be made before
    // the voice is reset.
    fadeOut(*v);
    v->state.playing = false;
    v->state.paused = false;
    v->frame = 0.0;
  }
  // Comes last because erasing may invalidate v. A stopped one-shot is gone after this and its id
  // finds nothing.
  dropFinishedOneShots();
}

void Mixer::pause(VoiceId voice) {
  std::lock_guard lock(mutex_);
  // A second pause adds no second tail, since fadeOut() skips paused voices. The position stays
  // where it was, ready for resume().
  if (Voice* v = find(voice); v != nullptr && v->state.playing) {
    fadeOut(*v);
    v->state.paused = true;
  }
}

void Mixer::resume(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->state.paused = false;
}

void Mixer::release(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) {
    // The tail holds its own copy of what it needs, so the voice can be erased at once while its
    // sound fades.
    fadeOut(*v);
    voices_.erase(voices_.begin() + (v - voices_.data()));
  }
}

void Mixer::releaseAll() {
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_) fadeOut(v);
  voices_.clear();
}

void Mixer::setVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->state.volume = clampVolume(volume);
}

void Mixer::setPitch(VoiceId voice, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->state.pitch = clampPitch(pitch);
}

void Mixer::setLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->state.loop = loop;
}

void Mixer::setMuted(VoiceId voice, bool muted) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->state.muted = muted;
}

void Mixer::setPosition(VoiceId voice, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = find(voice);
  if (v == nullptr) return;
  const double length = static_cast<double>(v->state.clip->frameCount());
  // Negative and NaN positions go to the start.
  const double frame = seconds > 0.0 ? seconds * kSampleRate : 0.0;
  if (frame < length) {
    v->frame = frame;
  } else if (v->state.loop && std::isfinite(frame)) {
    // In a looping clip of 66150 frames, 2 s is frame 88200 and wraps to 22050. An infinite
    // position has no remainder, so it takes the branch below and ends the voice.
    v->frame = std::fmod(frame, length);
  } else {
    fadeOut(*v);
    v->frame = 0.0;
    v->state.playing = false;
    v->state.paused = false;
    dropFinishedOneShots();
  }
}

bool Mixer::isPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(voice);
  return v != nullptr && v->state.playing && !v->state.paused;
}

bool Mixer::isPaused(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(voice);
  return v != nullptr && v->state.paused;
}

double Mixer::position(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(voice);
  return v != nullptr ? v->frame / kSampleRate : 0.0;
}

std::optional<VoiceState> Mixer::state(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(voice);
  if (v == nullptr) return std::nullopt;
  VoiceState state = v->state;
  // The running position lives in Voice::frame, so the copy gets it converted to seconds here.
  state.positionSeconds = v->frame / kSampleRate;
  return state;
}

std::size_t Mixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

bool Mixer::plays(const AudioClip& clip) const {
  // Tails count too: ClipLibrary::forgetUnplayed() frees a clip on this answer, and a fading tail
  // still reads its samples.
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.state.clip == &clip; }) ||
         std::any_of(tails_.begin(), tails_.end(), [&](const Tail& t) { return t.clip == &clip; });
}

void Mixer::setMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = clampVolume(volume);
}

float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

void Mixer::setMasterMuted(bool muted) {
  std::lock_guard lock(mutex_);
  masterMuted_ = muted;
}

bool Mixer::masterMuted() const {
  std::lock_guard lock(mutex_);
  return masterMuted_;
}

// The one rule for where a voice is after `frames` of output, shared by fill() and
// advance() so that both modes agree to the frame.
void Mixer::moveOn(Voice& voice, std::int64_t frames) {
  VoiceState& state = voice.state;
  if (!state.playing || state.paused || frames <= 0) return;
  const double length = static_cast<double>(state.clip->frameCount());
  // From frame 900 of 1000, 200 frames at pitch 1.5 end at 1200: a loop goes on from 200, any
  // other voice stops and rewinds to 0. Pitch 0 leaves the position unchanged.
  const double end = voice.frame + static_cast<double>(frames) * state.pitch;
  if (end < length) {
    voice.frame = end;
  } else if (state.loop) {
    voice.frame = std::fmod(end, length);
  } else {
    voice.frame = 0.0;
    state.playing = false;
  }
}

// Adds the voice into the left channel of `stereoOut`; its read position is moved on
// afterwards by moveOn().
void Mixer::mixVoice(Voice& voice, float* stereoOut, int frames) {
  const VoiceState& state = voice.state;
  const float target = targetGain(state);
  if (!state.playing || state.paused || state.pitch <= 0.0f || (target == 0.0f && voice.gain == 0.0f)) {
    // An unheard voice takes its target gain at once, so after a pause it comes back at its
    // current volume without a glide.
    voice.gain = target;
    return;
  }
  const double length = static_cast<double>(state.clip->frameCount());
  for (int k = 0; k < frames; ++k) {
    // Each position is worked out from the block's start rather than by adding up steps, which
    // matches the sum in moveOn() and leaves voice.frame for it to change.
    double at = voice.frame + static_cast<double>(k) * state.pitch;
    if (at >= length) {
      // The rest of the block gets nothing from this voice; moveOn() then marks it as ended.
      if (!state.loop) break;
      at = std::fmod(at, length);
    }
    voice.gain = glide(voice.gain, target);
    stereoOut[2 * k] += voice.gain * sampleAt(*state.clip, at, state.loop);
  }
}

// Only a voice that is sounding leaves a tail; one that was already silent, or a
// headless mixer that never fills, has nothing to fade.
void Mixer::fadeOut(const Voice& voice) {
  const VoiceState& state = voice.state;
  if (!state.playing || state.paused || state.pitch <= 0.0f || voice.gain <= 0.0f) return;
  // The step is a share of the current gain, so loud and quiet tails alike fade over about
  // kFadeOutFrames frames.
  tails_.push_back({state.clip, voice.frame, state.pitch, state.loop, voice.gain, voice.gain / kFadeOutFrames});
}

// Returns false once the tail has faded out or run off its clip, which tells fill() to erase it. A
// tail moves its own position, since moveOn() handles only voices.
bool Mixer::mixTail(Tail& tail, float* stereoOut, int frames) {
  const double length = static_cast<double>(tail.clip->frameCount());
  for (int k = 0; k < frames; ++k) {
    tail.gain -= tail.step;
    if (tail.gain <= 0.0f) return false;
    if (tail.frame >= length) {
      if (!tail.loop) return false;
      tail.frame = std::fmod(tail.frame, length);
    }
    stereoOut[2 * k] += tail.gain * sampleAt(*tail.clip, tail.frame, tail.loop);
    tail.frame += tail.pitch;
  }
  return true;
}

void Mixer::fill(float* stereoOut, int frames) {
  if (stereoOut == nullptr || frames <= 0) return;
  std::fill(stereoOut, stereoOut + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_) {
    mixVoice(voice, stereoOut, frames);
    moveOn(voice, frames);
  }
  // The predicate does the mixing as well as the test, so it must run exactly once for each tail.
  std::erase_if(tails_, [&](Tail& tail) { return !mixTail(tail, stereoOut, frames); });
  const float masterTarget = masterMuted_ ? 0.0f : masterVolume_;
  for (int k = 0; k < frames; ++k) {
    masterGain_ = glide(masterGain_, masterTarget);
    // Until here only the left channel holds the sum. The limit comes after the master gain, so
    // lowering the master volume also eases the bending of loud peaks.
    const float out = softClip(stereoOut[2 * k] * masterGain_);
    stereoOut[2 * k] = out;
    stereoOut[2 * k + 1] = out;
  }
  dropFinishedOneShots();
}

void Mixer::advance(double seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
  std::lock_guard lock(mutex_);
  // Part frames carry over: 0.0001 s is 4.41 frames, so the voices move 4 and 0.41 is owed to the
  // next call.
  framesOwed_ += seconds * kSampleRate;
  // 1/60 s is 735 frames, but in floating point it may come out a hair short of 735:
  // a millionth of a frame of slack keeps such steps whole. A day of frames at most
  // keeps the count inside an int64 for any input.
  const double whole = std::min(std::floor(framesOwed_ + 1e-6), 86400.0 * kSampleRate);
  // The slack can leave the remainder just below zero, and the day's cap can leave it huge; the
  // clamp handles both, dropping time beyond the cap.
  framesOwed_ = std::clamp(framesOwed_ - whole, 0.0, 1.0);
  for (Voice& voice : voices_) {
    moveOn(voice, static_cast<std::int64_t>(whole));
    // No samples are produced here, so gains jump to where a glide would have ended.
    voice.gain = targetGain(voice.state);
  }
  masterGain_ = masterMuted_ ? 0.0f : masterVolume_;
  tails_.clear();
  dropFinishedOneShots();
}

void Mixer::dropFinishedOneShots() {
  // Voices from play() stay after they end, so their ids can still be restarted until release().
  std::erase_if(voices_, [](const Voice& v) { return v.releaseWhenDone && !v.state.playing; });
}

}  // namespace engine::audio
