#pragma once
// Moves every sound source on each frame and, when a sound device is open,
// mirrors it into the mixer: one voice per source. Without a device the sources'
// own play, volume and enabled state is the silent mixer, so tests see what a
// player would hear.
#include <cstdint>
#include <map>
#include <memory>

#include "platform/audio/mix/AudioDevice.h"
#include "platform/audio/mix/Mixer.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  struct Options {
    bool openDevice = false;
    bool mute = false;
  };
  explicit AudioSystem(Options options);
  ~AudioSystem() override;

  static AudioSystem* current();
  audio::Mixer& mixer() { return mixer_; }
  bool hasDevice() const { return device_ && device_->isOpen(); }

  void endOfFrame() override;

 private:
  struct Voice {
    WeakLife life;
    audio::VoiceId id = audio::kNoVoice;
    std::string clip;
    unsigned plays = 0;
    std::uint64_t frame = 0;  // last frame its source was switched on
  };
  void mirror(AudioSource& source, Voice& voice);

  audio::Mixer mixer_;
  std::unique_ptr<audio::AudioDevice> device_;
  std::map<const AudioSource*, Voice> voices_;
};

}  // namespace engine
