#pragma once
// The real "MainMenu" scene on a fresh engine, with the clicks and reads the
// menu tests share. Values a test stores before openMenu() are what the menu
// starts from.
#include <stdexcept>
#include <string>

#include "audio/soundManager.h"
#include "menu/MenuButtonsManager.h"
#include "menu/MyCarSelection.h"
#include "menu/levelsLockingSystem.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/dataController.h"
#include "scenes/MainMenuScene.h"
#include "support/EngineFixture.h"

namespace menu_testing {

class MenuTest : public testing_support::EngineTest {
 protected:
  void openMenu(engine::Engine::SceneBuilder builder = game::buildMainMenuScene) {
    engine().registerScene("Game", [](engine::Engine&) {});
    loadScene("MainMenu", std::move(builder));
  }

  // A fresh engine on an empty store of its own (statics reset), for tables of runs.
  void freshGame() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    input_ = &engine_->addSystem(std::make_unique<engine::UiInput>());
    engine_->addSystem(std::make_unique<engine::PrefsSystem>(dir_.path() / ("run" + std::to_string(++runs_) + ".json")));
  }

  // The one active object of that name, else the only one, like the script driver.
  engine::GameObject& find(const std::string& name) {
    engine::GameObject *active = nullptr, *any = nullptr;
    int count = 0;
    for (auto& o : engine().objects()) {
      if (o->name != name || o->destroyed()) continue;
      ++count;
      any = o.get();
      if (o->activeInHierarchy()) active = o.get();
    }
    if (active) return *active;
    if (count == 1) return *any;
    throw std::runtime_error("no single object named " + name);
  }
  template <class T>
  T& get(const std::string& name) {
    T* c = find(name).getComponent<T>();
    if (!c) throw std::runtime_error(name + " lacks the component");
    return *c;
  }
  bool shown(const std::string& name) { return find(name).activeInHierarchy(); }
  std::string text(const std::string& name) { return get<engine::Text>(name).text; }
  float value(const std::string& name) { return get<engine::Slider>(name).value(); }

  void click(const std::string& name) {
    input().queueClick(find(name));
    frames(1);
  }
  void slide(const std::string& name, float v) {
    input().queueSlide(find(name), v);
    frames(1);
  }

  game::MenuButtonsManager& menu() { return *game::MenuButtonsManager::instance; }
  game::MyCarSelection& showroom() { return *game::MyCarSelection::Instance; }
  game::dataController& data() { return *game::dataController::instance; }

  // What the ad service does when a rewarded video completes: every pending
  // reward, upgrade before car unlock before level unlock.
  void completeRewardedVideo() {
    if (!game::MenuButtonsManager::instance) return;
    if (game::MenuButtonsManager::carUpgradeVideo) menu().onCarUpgraded();
    if (game::MenuButtonsManager::carUnlockVideo) menu().CarUnlockRewarded();
    if (game::MenuButtonsManager::levelUnlockVideo) menu().onLevelUnlockedVideo();
  }

  unsigned plays(const std::string& source) { return get<engine::AudioSource>(source).playCount(); }

 private:
  int runs_ = 0;
};

}  // namespace menu_testing
