#include "platform/audio/mix/AudioDevice.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace engine::audio {

namespace {

void SDLCALL pullFromMixer(void* device, Uint8* stream, int bytes) {
  static_cast<AudioDevice*>(device)->render(reinterpret_cast<float*>(stream),
                                            bytes / static_cast<int>(2 * sizeof(float)));
}

std::string currentDriverName() {
  const char* name = SDL_GetCurrentAudioDriver();
  return name != nullptr ? name : "SDL audio";
}

// "alsa: ..." unless SDL's message already starts with the driver's name ("ALSA: ...").
std::string failureOf(const std::string& driver) {
  const std::string error = SDL_GetError();
  const bool named =
      error.size() >= driver.size() && std::equal(driver.begin(), driver.end(), error.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
      });
  return named ? error : fmt::format("{}: {}", driver, error);
}

}  // namespace

AudioDevice::AudioDevice(Mixer& mixer, AudioDeviceOptions options, const Log& log)
    : mixer_(mixer), muted_(options.mute) {
  const auto report = [&](const std::string& line) {
    if (log) log(line);
  };
  std::string failure;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    ownsSubsystem_ = true;
    if (open(options.bufferFrames, failure)) {
      report(fmt::format("audio: {} at {} Hz stereo, {}-frame buffer{}", driver_, kSampleRate, bufferFrames_,
                         muted() ? ", muted" : ""));
      return;
    }
  } else {
    failure = failureOf("SDL audio");
  }

  std::string fallbackFailure;
  if (!options.fallbackDriver.empty() && switchDriver(options.fallbackDriver, fallbackFailure) &&
      open(options.bufferFrames, fallbackFailure)) {
    report(fmt::format("audio: no sound device ({}); using the silent '{}' driver", failure, driver_));
    return;
  }
  report(fmt::format("audio: no sound device ({}{}{}); running without sound output", failure,
                     fallbackFailure.empty() ? "" : "; ", fallbackFailure));
}

AudioDevice::~AudioDevice() {
  // Closing waits for a callback in progress, so the mixer is never touched after this.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::switchDriver(const std::string& driver, std::string& failure) {
  if (ownsSubsystem_) {
    // The subsystem is up on a driver that cannot open a device: swap the driver
    // under it, keeping our reference on the subsystem.
    if (SDL_AudioInit(driver.c_str()) == 0) return true;
  } else {
    // The subsystem would not start at all (say SDL_AUDIODRIVER names a driver this
    // SDL lacks): start it once more on the fallback, overriding the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started) {
      ownsSubsystem_ = true;
      return true;
    }
  }
  failure = failureOf(driver);
  return false;
}

bool AudioDevice::open(int bufferFrames, std::string& failure) {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = static_cast<Uint16>(std::clamp(bufferFrames, 64, 8192));
  wanted.callback = pullFromMixer;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the callback
  // always sees 44100 Hz stereo float, the mixer's own format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    failure = failureOf(currentDriverName());
    return false;
  }
  device_ = device;
  bufferFrames_ = obtained.samples;
  driver_ = currentDriverName();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::setMuted(bool muted) { muted_.store(muted); }

bool AudioDevice::muted() const { return muted_.load(); }

void AudioDevice::render(float* stereoOut, int frames) {
  mixer_.fill(stereoOut, frames);
  if (muted_.load(std::memory_order_relaxed))
    std::fill(stereoOut, stereoOut + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
}

}  // namespace engine::audio
