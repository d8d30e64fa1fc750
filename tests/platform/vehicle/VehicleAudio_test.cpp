/*
 * Checks which audio sources a car creates, at what moment, and who sets the engine sound's
 * volume. The fixture sets the static onSoundCreated hook before a car exists, and the hook logs
 * each announced source while the tests wake a car, run it at 60 frames a second and count the log
 * by kind. Waking, the first steps and gear changes announce different sounds, so a count only has
 * meaning together with how long the car has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleFixture.h"

namespace engine::testing {
namespace {

// The game registers every sound the car makes with its sound manager through
// onSoundCreated; these tests stand in for it.
class VehicleAudioTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::install(engine);
  GameObject& road = buildRoad(engine);
  // The two lists grow together, so an index found in made picks the matching entry in sources.
  std::vector<VehicleSound> made;
  std::vector<AudioSource*> sources;

  VehicleAudioTest() {
    VehicleController::hooks->onSoundCreated = [this](VehicleController&, VehicleSound kind, AudioSource& s) {
      made.push_back(kind);
      sources.push_back(&s);
    };
  }
  GameObject& car(int layout = 1, bool nitro = false) {
    CarDesign design;
    design.nitro = nitro;
    // The last argument builds the car inactive. Its sources are announced as it wakes, so the
    // layout has to be set before setActive(true) to decide how many engine sources there are.
    GameObject& o = buildCar(engine, design, {0, 0.36f, 0}, nullptr, false);
    o.getComponent<VehicleController>()->audio().layout = layout;
    o.setActive(true);
    return o;
  }
  long count(VehicleSound kind) const { return std::count(made.begin(), made.end(), kind); }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.frame(1.0 / 60);
  }
};

TEST_F(VehicleAudioTest, TheCarAnnouncesTheSourcesItMakesWhenItWakes) {
  struct Case {
    int layout;
    long engines;
  };
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
    // The hook keeps appending for the whole test. Without this, layout 2 would count the engine
    // source of layout 1 as well and give 3 instead of 2.
    made.clear();
    GameObject& o = car(c.layout);
    EXPECT_EQ(count(VehicleSound::Engine), c.engines) << "layout " << c.layout;
    EXPECT_EQ(count(VehicleSound::EngineOff), c.engines) << "layout " << c.layout;
    for (VehicleSound once : {VehicleSound::Idle, VehicleSound::Reverse, VehicleSound::Wind, VehicleSound::Brake,
                              VehicleSound::Turbo}) {
      EXPECT_EQ(count(once), 1) << "layout " << c.layout << " sound " << static_cast<int>(once);
    }
    EXPECT_EQ(count(VehicleSound::Nitro), 0) << "no nitro fitted";
    engine.destroyImmediate(o);
  }
}

TEST_F(VehicleAudioTest, NitroSoundsAreMadeOnceOnTheFirstStepWithNitro) {
  GameObject& o = car();
  run(0.5f);
  EXPECT_EQ(count(VehicleSound::Nitro), 0);
  // Nitro is switched on after the car woke without it, so its sounds must be made while driving.
  // The run of 120 frames then shows that they are made once and not again on later steps.
  o.getComponent<VehicleController>()->nitroEnabled = true;
  run(2);
  EXPECT_EQ(count(VehicleSound::Nitro), 1);
  EXPECT_EQ(count(VehicleSound::NitroBlow), 1);
}

TEST_F(VehicleAudioTest, WheelsShareOneSkidSourceAndOneShotsRemoveThemselves) {
  GameObject& o = car();
  run(0.1f);
  EXPECT_EQ(count(VehicleSound::Skid), 1);
  auto& vc = *o.getComponent<VehicleController>();
  // A count of one skid source is not enough, since a wheel could hold none. This checks that the
  // wheels point at the very source the car's audio holds.
  for (VehicleWheel* w : vc.wheels()) EXPECT_EQ(w->skidSound.get(), vc.audio().skid.get());
  EXPECT_EQ(VehicleWheel::instance->skidSound.get(), vc.audio().skid.get());

  EXPECT_EQ(count(VehicleSound::EngineStart), 1);
  // Six seconds of full gas take the car through at least two gear changes, and each change
  // announces a new source instead of reusing one.
  VehicleInput::gas = 1.0f;
  run(6);
  EXPECT_GE(count(VehicleSound::GearShift), 2);
  auto shift = std::find(made.begin(), made.end(), VehicleSound::GearShift) - made.begin();
  EXPECT_TRUE(sources[static_cast<size_t>(shift)]->destroyWhenDone);
}

TEST_F(VehicleAudioTest, TheGameCanTakeOverTheEngineMix) {
  GameObject& o = car();
  auto& vc = *o.getComponent<VehicleController>();
  // Two seconds at full gas bring the engine sound to its maximum volume, so a later volume of 0
  // is clearly the hook's work.
  VehicleInput::gas = 1.0f;
  run(2);
  AudioSource& engineSound = *vc.audio().engine[0];
  EXPECT_TRUE(engineSound.isPlaying());
  EXPECT_NEAR(engineSound.volume, vc.audio().maxEngineVolume, 1e-5f);
  EXPECT_NEAR(engineSound.pitch, vc.audio().enginePitch(vc), 1e-5f);
  EXPECT_GT(engineSound.pitch, 1);

  int mixes = 0;
  // Once set, this runs in place of the built-in mix, once per frame: one second gives 60 calls.
  // If the built-in mix still ran after it, the volume would not stay at 0.
  VehicleController::hooks->engineSoundUpdate = [&](VehicleController& c) {
    ++mixes;
    c.audio().engine[0]->volume = 0;
  };
  run(1);
  EXPECT_EQ(mixes, 60);
  EXPECT_EQ(engineSound.volume, 0) << "the package's own mix no longer runs";
}

}  // namespace
}  // namespace engine::testing
