#pragma once
// Each scene's owner of its sound sources: applies the stored music and effects
// volumes, and switches the car's registered sounds off and on with play.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace game {

class soundManager : public engine::Component {
 public:
  using Source = engine::Handle<engine::AudioSource>;

  static inline engine::StaticHandle<soundManager> instance;

  Source mainMenuMusic;
  Source backClick;
  Source forwardClick;
  std::vector<Source> engineSounds;
  Source levelComplete;
  Source chopperSound;
  Source chopperSound1;
  Source crashSound1;
  Source crashSound;
  Source sliderSound;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;

  void gamePaused();
  void gameResumed();
  void setMusic();
  void setSfx();

  // Adds a car sound once; the list only grows.
  void registerEngineSound(engine::AudioSource& source);

  void describe(engine::Json& out) const override { out["engineSounds"] = engineSounds.size(); }

 private:
  struct Subscription {
    engine::Event<>* event;
    engine::SubscriptionId id;
  };
  std::vector<Subscription> subscriptions_;
};

}  // namespace game
