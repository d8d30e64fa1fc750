#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/mix/ClipLibrary.h"
#include "platform/audio/mix/Synthesiser.h"
#include "platform/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem(Options options) {
  if (options.openDevice) {
    audio::AudioDeviceOptions deviceOptions;
    deviceOptions.mute = options.mute;
    device_ = std::make_unique<audio::AudioDevice>(mixer_, deviceOptions, [](const std::string& line) { Debug::log(line); });
  }
  mixer_.setMasterMuted(options.mute);
}

AudioSystem::~AudioSystem() {
  device_.reset();  // the device pulls from the mixer until it is closed
}

AudioSystem* AudioSystem::current() { return Engine::exists() ? Engine::current().system<AudioSystem>() : nullptr; }

void AudioSystem::endOfFrame() {
  double dt = Time::unscaledDeltaTime();
  // A copy: a one-shot that ends destroys its object, and sources may switch off.
  std::vector<AudioSource*> sources = AudioSource::enabledSources();
  for (AudioSource* source : sources) {
    if (source->gameObject().destroyed()) continue;
    // Lengths come from the recipes, so a silent run never synthesises a sample.
    const audio::ClipRecipe* recipe = audio::findClipRecipe(source->clip);
    source->advance(dt, recipe ? recipe->seconds : 0.0);
    // Without a device the sources' own state is the silent mixer: nothing to mirror.
    if (!hasDevice()) continue;
    Voice& voice = voices_[source];
    if (voice.id == audio::kNoVoice) voice.life = source->life();
    voice.frame = Time::frameCount();
    mirror(*source, voice);
  }
  // Sources that are gone give their voices back; switched-off ones fall silent.
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& voice = it->second;
    if (alive(voice.life)) {
      if (voice.frame != Time::frameCount() && voice.id != audio::kNoVoice) mixer_.stop(voice.id);
      ++it;
      continue;
    }
    if (voice.id != audio::kNoVoice) mixer_.release(voice.id);
    it = voices_.erase(it);
  }
  // The menu's song need not stay in memory while a level plays its own, nor the
  // other way round.
  if (hasDevice())
    audio::ClipLibrary::shared().forgetUnplayed([this](const audio::AudioClip& clip) { return mixer_.plays(clip); });
}

void AudioSystem::mirror(AudioSource& source, Voice& voice) {
  if (voice.id != audio::kNoVoice && voice.clip != source.clip) {
    mixer_.release(voice.id);
    voice.id = audio::kNoVoice;
  }
  if (!source.isPlaying() && !source.paused()) {
    if (voice.id != audio::kNoVoice) mixer_.stop(voice.id);
    voice.plays = source.playCount();
    return;
  }
  if (voice.id == audio::kNoVoice || voice.plays != source.playCount()) {
    if (!audio::findClipRecipe(source.clip)) return;
    if (voice.id == audio::kNoVoice) {
      // A song still being made starts a frame or two late rather than stall this one.
      const audio::AudioClip* clip = audio::ClipLibrary::shared().findWithoutWaiting(source.clip);
      if (clip == nullptr) return;
      voice.id = mixer_.play(clip, source.volume, source.pitch, source.loop);
    } else {
      mixer_.restart(voice.id);
    }
    voice.clip = source.clip;
    voice.plays = source.playCount();
  }
  mixer_.setVolume(voice.id, source.volume);
  mixer_.setPitch(voice.id, source.pitch);
  mixer_.setLoop(voice.id, source.loop);
  mixer_.setMuted(voice.id, source.mute);
  if (source.paused()) {
    mixer_.pause(voice.id);
  } else {
    mixer_.resume(voice.id);
  }
}

}  // namespace engine
