#include "audio/soundManager.h"

#include "level/gameManager.h"
#include "menu/MenuButtonsManager.h"
#include "platform/core/Debug.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleWheel.h"
#include "progress/dataController.h"

namespace game {

void soundManager::awake() { instance = this; }

void soundManager::onEnable() {
  // Only the controllers already awake are heard; a destroyed sound manager's
  // handlers never run because each subscription is bound to this object's life.
  if (MenuButtonsManager::instance.present()) {
    subscriptions_.push_back({&MenuButtonsManager::OnMusicOn, MenuButtonsManager::OnMusicOn.subscribe(*this, [this] { setMusic(); })});
    subscriptions_.push_back({&MenuButtonsManager::OnSfxOff, MenuButtonsManager::OnSfxOff.subscribe(*this, [this] { setSfx(); })});
  }
  if (gameManager::instance.present()) {
    subscriptions_.push_back({&gameManager::OnMusicOnn, gameManager::OnMusicOnn.subscribe(*this, [this] { setMusic(); })});
    subscriptions_.push_back({&gameManager::OnSfxOfff, gameManager::OnSfxOfff.subscribe(*this, [this] { setSfx(); })});
  }
}

void soundManager::onDisable() {
  for (const Subscription& s : subscriptions_) s.event->unsubscribe(s.id);
  subscriptions_.clear();
}

void soundManager::start() {
  setMusic();
  setSfx();
}

void soundManager::setMusic() {
  if (!dataController::instance.present()) return;
  float music = dataController::instance->getMusicValue();
  if (mainMenuMusic.present()) mainMenuMusic->volume = music;
}

namespace {
// The stored effects value, read fresh at every use. Straight from the stored key:
// the progress store gives the same value and lives for the whole run, and a
// scene built without it (a test, a tool) then still gets a sound volume.
float storedSfx() { return engine::prefs().getFloat(dataController::SFX); }
}  // namespace

void soundManager::setSfx() {
  const float sfx = storedSfx();
  for (const Source* s : {&backClick, &forwardClick, &levelComplete, &chopperSound, &chopperSound1, &crashSound, &crashSound1}) {
    if (s->present()) (*s)->volume = sfx;
  }
  // Every scene sets the slider tick; one that forgot it loses only the tick.
  if (sliderSound.present()) sliderSound->volume = sfx;
  if (engine::VehicleWheel::instance.present() && engine::VehicleWheel::instance->skidSound.present()) {
    engine::VehicleWheel::instance->skidSound->volume = sfx;
  }
}

void soundManager::gamePaused() {
  for (const Source& s : engineSounds) {
    // One-shot car sounds remove themselves when done; their entries stay and are skipped.
    if (!s.present()) continue;
    engine::Debug::log("Yey");
    s->setEnabled(false);
  }
}

void soundManager::gameResumed() {
  if (!instance.present()) return;
  for (const Source& s : engineSounds) {
    if (!s.present()) continue;
    // Strictly above 0.1: at exactly 0.1 the car stays silent.
    s->setEnabled(storedSfx() > 0.1f);
  }
}

void soundManager::registerEngineSound(engine::AudioSource& source) {
  for (const Source& s : engineSounds) {
    if (s.get() == &source) return;
  }
  engineSounds.emplace_back(source);
}

}  // namespace game
