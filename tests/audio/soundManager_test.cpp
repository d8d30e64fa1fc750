// The sound manager: stored volumes applied to its sources, the car's sounds
// switched off on pause and on again on resume, and the volume events.
#include "audio/soundManager.h"

#include <gtest/gtest.h>

#include "level/gameManager.h"
#include "menu/MenuButtonsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleWheel.h"
#include "progress/dataController.h"
#include "support/EngineFixture.h"

namespace {

using engine::AudioSource;
using engine::GameObject;
using game::soundManager;

// Runs the sound manager on live engine objects and checks what reaches its audio sources. The
// fixture first puts a dataController in the scene, then make() builds a manager with its sources
// wired up. A test stores a volume under "music" or "sfx", triggers the manager by a frame, a
// direct call or a static event, and reads the sources back. Car sounds are a separate, registered
// list that pause and resume switch on and off.
class SoundManager : public testing_support::EngineTest {
 protected:
  SoundManager() { object("dataController").addComponent<game::dataController>(); }

  AudioSource& source(const std::string& name) { return object(name).addComponent<AudioSource>(); }

  // A sound manager with every source of a level, made while `before` is awake.
  soundManager& make() {
    // The object stays inactive while its fields are filled, so the manager becomes active with
    // its sources already in place.
    GameObject& o = engine().createObject("soundManager");
    o.setActive(false);
    auto& s = o.addComponent<soundManager>();
    s.mainMenuMusic = source("music");
    s.backClick = source("back");
    s.forwardClick = source("forward");
    s.levelComplete = source("jingle");
    s.chopperSound = source("chopper");
    s.chopperSound1 = source("chopper1");
    s.crashSound = source("crash");
    s.crashSound1 = source("crash1");
    s.sliderSound = source("tick");
    o.setActive(true);
    return s;
  }
  // The music source is left out because it follows the "music" value, while these follow "sfx".
  std::vector<AudioSource*> effects(soundManager& s) {
    return {s.backClick.get(),   s.forwardClick.get(), s.levelComplete.get(), s.chopperSound.get(),
            s.chopperSound1.get(), s.crashSound.get(),  s.crashSound1.get(),   s.sliderSound.get()};
  }
};

TEST_F(SoundManager, TheFirstFrameAppliesTheStoredVolumes) {
  prefs().setFloat("music", 0.4f);
  prefs().setFloat("sfx", 0.7f);
  soundManager& s = make();
  frames(1);
  EXPECT_FLOAT_EQ(s.mainMenuMusic->volume, 0.4f);
  for (AudioSource* e : effects(s)) EXPECT_FLOAT_EQ(e->volume, 0.7f) << e->gameObject().name;
}

TEST_F(SoundManager, SilentEffectsLeaveTheMusicAndReachTheSkidSound) {
  prefs().setFloat("music", 0.5f);
  prefs().setFloat("sfx", 0.0f);
  GameObject& wheel = object("Wheel");
  wheel.addComponent<engine::VehicleWheel>().skidSound = source("skid");
  soundManager& s = make();
  s.setSfx();
  for (AudioSource* e : effects(s)) EXPECT_EQ(e->volume, 0.0f) << e->gameObject().name;
  // The skid sound is not one of the manager's own fields; it is reached through the wheel's
  // static instance, so the wheel is made before setSfx() runs.
  EXPECT_EQ(engine::VehicleWheel::instance->skidSound->volume, 0.0f);
  s.setMusic();
  EXPECT_FLOAT_EQ(s.mainMenuMusic->volume, 0.5f);
}

TEST_F(SoundManager, MissingSourcesAreSkipped) {
  prefs().setFloat("music", 0.5f);
  GameObject& o = object("soundManager");
  auto& s = o.addComponent<soundManager>();
  s.setMusic();
  s.setSfx();
  frames(1);
  EXPECT_TRUE(engine_->log().errors().empty());
}

TEST_F(SoundManager, ResumeSwitchesCarSoundsOnOnlyAboveOneTenth) {
  struct Case {
    float sfx;
    bool on;
  };
  soundManager& s = make();
  AudioSource& engineNote = source("engine");
  AudioSource& wind = source("wind");
  s.registerEngineSound(engineNote);
  s.registerEngineSound(wind);
  // A repeated registration must not add an entry: three calls leave two sounds.
  s.registerEngineSound(engineNote);
  EXPECT_EQ(s.engineSounds.size(), 2u) << "registered once";
  // The limit is exclusive: 0.1 keeps the sounds off, 0.11 turns them on. From the second case on,
  // the expected state flips each time, so a resume that did nothing would fail.
  for (Case c : {Case{0.1f, false}, {0.11f, true}, {0.0f, false}, {1.0f, true}}) {
    prefs().setFloat("sfx", c.sfx);
    s.gameResumed();
    EXPECT_EQ(engineNote.enabled(), c.on) << c.sfx;
    EXPECT_EQ(wind.enabled(), c.on) << c.sfx;
  }
}

TEST_F(SoundManager, PauseSilencesEveryLiveCarSoundAndSkipsSpentOnes) {
  soundManager& s = make();
  frames(1);
  s.gamePaused();
  EXPECT_FALSE(engine_->log().contains("Yey")) << "nothing registered, nothing written";

  AudioSource& engineNote = source("engine");
  GameObject& crashObject = object("crashOneShot");
  s.registerEngineSound(crashObject.addComponent<AudioSource>());
  s.registerEngineSound(engineNote);
  engine().destroy(crashObject);  // a one-shot that ended and removed itself
  // Lets the destruction take effect, leaving the list with an entry whose source is gone.
  frames(1);
  s.gamePaused();
  EXPECT_FALSE(engineNote.enabled());
  // Two sounds were registered but one is dead, and the log gains a single line.
  EXPECT_EQ(std::count(engine_->log().lines().begin(), engine_->log().lines().end(), "Yey"), 1);
  // Resume reads the stored volume, so it has to be above 0.1 for the engine sound to return.
  prefs().setFloat("sfx", 1.0f);
  s.gameResumed();
  EXPECT_TRUE(engineNote.enabled());
}

TEST_F(SoundManager, HearsTheVolumeEventsOfControllersAwakeBeforeIt) {
  object("gameManager").addComponent<game::gameManager>();
  object("MenuButtonsManager").addComponent<game::MenuButtonsManager>();
  soundManager& s = make();
  prefs().setFloat("sfx", 0.2f);
  prefs().setFloat("music", 0.3f);
  // The event carries no volume. The handler reads the stored one, so despite the event's name the
  // source ends at 0.2, not at zero.
  game::MenuButtonsManager::OnSfxOff.invoke();
  EXPECT_FLOAT_EQ(s.backClick->volume, 0.2f);
  game::gameManager::OnMusicOnn.invoke();
  EXPECT_FLOAT_EQ(s.mainMenuMusic->volume, 0.3f);

  s.gameObject().setActive(false);  // disabled: no longer listening
  prefs().setFloat("sfx", 0.9f);
  game::gameManager::OnSfxOfff.invoke();
  game::MenuButtonsManager::OnSfxOff.invoke();
  EXPECT_FLOAT_EQ(s.backClick->volume, 0.2f);
}

TEST_F(SoundManager, ADestroyedSoundManagerIsNeverCalled) {
  object("gameManager").addComponent<game::gameManager>();
  soundManager& s = make();
  // Taken before the destroy, since s may not be used afterwards. The source sits on its own
  // object and outlives the manager.
  AudioSource& back = *s.backClick;
  engine().destroy(s.gameObject());
  frames(1);
  prefs().setFloat("sfx", 0.6f);
  game::gameManager::OnSfxOfff.invoke();
  EXPECT_NE(back.volume, 0.6f);
  // An empty list shows that the manager unsubscribed, not merely that its handler did nothing.
  EXPECT_EQ(game::gameManager::OnSfxOfff.size(), 0u);
}

TEST_F(SoundManager, WithoutControllersAwakeItSubscribesToNothing) {
  // Only the fixture's dataController is present, so there is no controller whose events the
  // manager would join.
  make();
  EXPECT_EQ(game::MenuButtonsManager::OnSfxOff.size(), 0u);
  EXPECT_EQ(game::gameManager::OnSfxOfff.size(), 0u);
}

}  // namespace
