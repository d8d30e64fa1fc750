/*
 * Tracks a sound's progress as two flags, a position in clip seconds and a play counter, which
 * advance() moves on and stop() resets except for the counter.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

void AudioSource::play() {
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  paused_ = false;
  position_ = 0;
  // A changed count makes AudioSystem::mirror() restart the voice, even if the source was already
  // playing.
  ++plays_;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
}

void AudioSource::pause() {
  if (playing_) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

void AudioSource::advance(double seconds, double clipLength) {
  if (!isPlaying()) return;
  position_ += seconds * std::max(pitch, 0.0f);
  // A length of 0 means no end is known, so the position just grows.
  if (clipLength <= 0 || position_ < clipLength) return;
  if (loop) {
    // Keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5 s.
    position_ = std::fmod(position_, clipLength);
    return;
  }
  stop();
  if (destroyWhenDone) gameObject().engine().destroy(gameObject());
}

void AudioSource::onEnable() {
  enabled_->push_back(this);
  if (playOnAwake) play();
}

// A disabled source falls silent, as a player expects of a switched-off sound.
void AudioSource::onDisable() {
  std::erase(enabled_.get(), this);
  stop();
}

void AudioSource::describe(Json& out) const {
  out["clip"] = clip;
  out["volume"] = volume;
  out["pitch"] = pitch;
  out["loop"] = loop;
  out["playing"] = isPlaying();
}

}  // namespace engine
