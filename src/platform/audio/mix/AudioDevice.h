#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/audio/mix/Mixer.h"

namespace engine::audio {

struct AudioDeviceOptions {
  bool mute = false;        // open the device but send it silence (--mute)
  int bufferFrames = 1024;  // about 23 ms at 44100 Hz
  // Tried when the system's own driver cannot open a device, as on a machine without
  // a sound card, where SDL picks ALSA, initialises it, and then fails to open it.
  std::string fallbackDriver = "dummy";
};

// The SDL audio output: 44100 Hz stereo float, with a callback that pulls from the
// mixer on SDL's audio thread. Never fails: when no device can be opened the game goes
// on without one (isOpen() is false and the owner must drive the mixer with
// Mixer::advance()). Reports one line through `log` saying what it got.
//
// The mixer must outlive the device. Headless runs do not create one at all.
class AudioDevice {
 public:
  using Log = std::function<void(const std::string& line)>;

  AudioDevice(Mixer& mixer, AudioDeviceOptions options, const Log& log);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True while SDL is pulling sound from the mixer, which then moves on in real time
  // by itself.
  bool isOpen() const { return device_ != 0; }
  // The SDL driver in use ("alsa", "pulseaudio", "dummy"), empty without a device.
  const std::string& driver() const { return driver_; }

  void setMuted(bool muted);
  bool muted() const;

  // What the SDL callback does with each buffer: mix, then silence it when muted.
  // The mixer is filled even when muted so that voices keep moving in real time.
  void render(float* stereoOut, int frames);

 private:
  bool open(int bufferFrames, std::string& failure);
  bool switchDriver(const std::string& driver, std::string& failure);

  Mixer& mixer_;
  std::atomic<bool> muted_;
  unsigned device_ = 0;  // SDL_AudioDeviceID
  int bufferFrames_ = 0;
  bool ownsSubsystem_ = false;
  std::string driver_;
};

}  // namespace engine::audio
