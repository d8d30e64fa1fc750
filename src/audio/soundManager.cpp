#include "audio/soundManager.h"

#include "level/gameManager.h"
#include "menu/MenuButtonsManager.h"
#include "platform/core/Debug.h"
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

void soundManager::setSfx() {
  float sfx = dataController::instance->getSfxValue();
  for (const Source* s : {&backClick, &forwardClick, &levelComplete, &chopperSound, &chopperSound1, &crashSound, &crashSound1}) {
    if (s->present()) (*s)->volume = sfx;
  }
  sliderSound->volume = sfx;
  if (engine::VehicleWheel::instance.present() && engine::VehicleWheel::instance->skidSound.present()) {
    engine::VehicleWheel::instance->skidSound->volume = sfx;
  }
}

void soundManager::gamePaused() {
  for (const Source& s : engineSounds) {
    engine::Debug::log("Yey");
    // One-shot car sounds remove themselves when done; their entries stay and are skipped.
    if (s.present()) s->setEnabled(false);
  }
}

void soundManager::gameResumed() {
  if (!instance.present()) return;
  for (const Source& s : engineSounds) {
    float sfx = dataController::instance->getSfxValue();
    if (s.present()) s->setEnabled(sfx > 0.1f);
  }
}

void soundManager::registerEngineSound(engine::AudioSource& source) {
  for (const Source& s : engineSounds) {
    if (s.get() == &source) return;
  }
  engineSounds.emplace_back(source);
}

}  // namespace game
