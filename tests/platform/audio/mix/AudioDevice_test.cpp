/*
 * Opens audio devices on SDL drivers chosen through the environment and checks what reaches the
 * mixer and the log. Each test sets the driver first, then builds the mixer, the log and last the
 * device, because the device uses all of them and must be destroyed before them. Sound is pulled
 * either by the driver's own callback or, with no device open, by calling render() directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/mix/AudioDevice.h"

namespace engine::audio {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverEnv {
 public:
  explicit AudioDriverEnv(const char* driver) {
    // The old value is copied before setenv() runs, since the pointer from getenv() may not
    // survive a change to the environment.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    if (driver != nullptr) {
      setenv("SDL_AUDIODRIVER", driver, 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  ~AudioDriverEnv() {
    if (old_) {
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  // Holds nothing when the variable was not set, so the destructor can tell that apart from a
  // variable set to an empty value.
  std::optional<std::string> old_;
};

struct LogLines {
  std::vector<std::string> lines;
  AudioDevice::Log sink() {
    // The returned function keeps a pointer to this object, so the LogLines must outlive the
    // device that logs through it.
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

bool waitUntil(const auto& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look after the deadline, for a condition that came true during the final sleep.
  return condition();
}

// Lives at namespace scope because voices keep a pointer to their clip. It is 4410 frames, a tenth
// of a second, so tests loop it.
const AudioClip kHum = AudioClip::fromFloats("hum", std::vector<float>(4410, 0.1f), true);

TEST(AudioDevice, DummyDriverPullsTheMixerUntilClosed) {
  AudioDriverEnv env("dummy");
  Mixer mixer;
  const VoiceId voice = mixer.play(&kHum, 1.0f, 1.0f, true);
  LogLines log;
  {
    AudioDevice device(mixer, {}, log.sink());
    ASSERT_TRUE(device.isOpen());
    EXPECT_EQ(device.driver(), "dummy");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("dummy"), std::string::npos) << log.lines[0];
    // Nothing else moves this mixer on, so a position above 0 proves that the driver's thread
    // called back.
    EXPECT_TRUE(waitUntil([&] { return mixer.position(voice) > 0.0; })) << "the callback never ran";
  }
  // Once closed, nothing may touch the mixer any more.
  const double after = mixer.position(voice);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(mixer.position(voice), after);
}

TEST(AudioDevice, DriverThatCannotStartFallsBackOrGoesWithoutSound) {
  struct Case {
    const char* fallback;
    bool opens;
  };
  for (const Case& c : {Case{"dummy", true}, Case{"no_such_fallback", false}, Case{"", false}}) {
    SCOPED_TRACE(testing::Message() << "fallback '" << c.fallback << "'");
    AudioDriverEnv env("no_such_driver");
    Mixer mixer;
    LogLines log;
    AudioDeviceOptions options;
    options.fallbackDriver = c.fallback;
    AudioDevice device(mixer, options, log.sink());
    EXPECT_EQ(device.isOpen(), c.opens);
    // One line is logged whether or not the fallback opens, and it names the driver that failed
    // first.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no sound device"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("no_such_driver"), std::string::npos) << "the line says what failed: " << log.lines[0];
  }
}

// On a machine without a sound card the system's driver starts and then cannot open a
// device; wherever this runs, the game must get a device or none, and one line.
TEST(AudioDevice, WhateverTheMachineHasItNeverFails) {
  AudioDriverEnv env(nullptr);
  Mixer mixer;
  LogLines log;
  AudioDevice device(mixer, {}, log.sink());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(device.isOpen(), !device.driver().empty());
}

TEST(AudioDevice, MuteSendsSilenceWhileTheMixerMovesOn) {
  AudioDriverEnv env("no_such_driver");
  Mixer mixer;
  const VoiceId voice = mixer.play(&kHum, 1.0f, 1.0f, true);
  AudioDeviceOptions options;
  options.mute = true;
  options.fallbackDriver = "";  // no device: render() below is then the only caller of fill()
  AudioDevice device(mixer, options, {});
  ASSERT_FALSE(device.isOpen());

  // Filled with ones so that silence has to be written, not just left alone. The buffer holds 512
  // frames of two interleaved channels.
  std::vector<float> out(2 * 512, 1.0f);
  device.render(out.data(), 512);
  for (float s : out) ASSERT_EQ(s, 0.0f);
  EXPECT_NEAR(mixer.position(voice), 512.0 / kSampleRate, 1e-12);

  device.setMuted(false);
  device.render(out.data(), 512);
  // Unmuting the device takes effect from the very first frame, with no glide.
  EXPECT_NEAR(out[0], kHum.sample(0), 1e-6);
}

}  // namespace
}  // namespace engine::audio
