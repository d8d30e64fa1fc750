// What a player hears in a level with the gas held down on the default volumes:
// every sound source the level is playing, mixed the way the audio device would
// mix it. A clip made louder or a car's sound layout changed shows up here as a
// mix that runs into the limiter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/mix/ClipLibrary.h"
#include "platform/audio/mix/Mixer.h"
#include "support/HeadlessGame.h"

namespace game {
namespace {

using engine::audio::Mixer;

struct Loudness {
  double rmsDb = -200;
  double limiterShare = 0;  // of output samples bent by the limiter
};

// Half a second of the mix of every source that is sounding now, each started
// where its source is in its clip.
Loudness listen() {
  Mixer mixer;
  for (const engine::AudioSource* source : engine::AudioSource::enabledSources()) {
    if (!source->isPlaying() || source->mute) continue;
    const auto voice =
        mixer.play(engine::audio::ClipLibrary::shared().find(source->clip), source->volume, source->pitch, source->loop);
    mixer.setPosition(voice, source->time());
  }
  constexpr int kChunk = 512, kChunks = 43;
  std::vector<float> stereo(2 * kChunk);
  double power = 0;
  long bent = 0, samples = 0;
  for (int c = 0; c < kChunks; ++c) {
    mixer.fill(stereo.data(), kChunk);
    for (float s : stereo) {
      power += s * s;
      bent += std::abs(s) > Mixer::kLimiterKnee;
      ++samples;
    }
  }
  return {10 * std::log10(power / samples + 1e-20), static_cast<double>(bent) / samples};
}

TEST(LevelMix, FullThrottleStaysWellUnderTheLimiterInEveryCar) {
  for (int car = 0; car < 3; ++car) {
    SCOPED_TRACE(testing::Message() << "car " << car);
    testing_support::HeadlessGame session;
    ScriptDriver& driver = session.driver();
    driver.execute("frames 1");
    driver.execute("pref set selectedLevel int 1");  // a level that starts without a cut scene
    driver.execute("pref set MySelectedCar int " + std::to_string(car));
    driver.execute("scene Game");
    driver.execute("press gasPedal");
    // From low revs in first gear to high revs in top gear.
    for (int second = 1; second <= 6; ++second) {
      driver.execute("seconds 1");
      const Loudness heard = listen();
      EXPECT_LE(heard.rmsDb, -12.0) << "after " << second << " s of gas";
      EXPECT_LT(heard.limiterShare, 0.001) << "after " << second << " s of gas";
    }
  }
}

}  // namespace
}  // namespace game
