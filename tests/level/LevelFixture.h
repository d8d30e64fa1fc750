#pragma once
// A fresh engine with what the loading scene keeps across loads (the progress
// store, the level strip's unlock rule, optionally analytics) and the real
// "Game" scene, built on the small test course unless a test brings its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/Analyticsmanager.h"
#include "level/gameManager.h"
#include "menu/levelsLockingSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/SdkRegistry.h"
#include "progress/dataController.h"
#include "scenes/GameScene.h"
#include "support/EngineFixture.h"

namespace level_testing {

// Writes down every event handed to the analytics service, as "kind:name".
class RecordingAnalytics : public engine::AnalyticsSdk {
 public:
  RecordingAnalytics() { engine::installAnalyticsSdk(this); }
  ~RecordingAnalytics() override { engine::uninstallSdk(this); }
  std::vector<std::string> events;

  engine::AnalyticsResult customEvent(const std::string& name) override { return note("custom", name); }
  engine::AnalyticsResult levelStart(const std::string& name) override { return note("start", name); }
  engine::AnalyticsResult levelComplete(const std::string& name) override { return note("complete", name); }
  engine::AnalyticsResult levelFail(const std::string& name) override { return note("fail", name); }

 private:
  engine::AnalyticsResult note(const char* kind, const std::string& name) {
    events.push_back(std::string(kind) + ":" + name);
    return engine::AnalyticsResult::Ok;
  }
};

class LevelTest : public testing_support::EngineTest {
 protected:
  LevelTest() {
    // What the loading scene leaves behind: each of these keeps itself across loads when it wakes.
    object("dataController").addComponent<game::dataController>();
    object("levelsLockingSystem").addComponent<game::levelsLockingSystem>();
    object("Analyticsmanager").addComponent<game::Analyticsmanager>();
    engine().registerScene("MainMenu", [](engine::Engine&) {});
  }

  // Loads "Game" for level index `level` with car `car` and runs its first frame.
  void startLevel(int level, int car = 0, game::CourseBuilder courses = game::buildTestCourse) {
    prefs().setInt("selectedLevel", level);
    prefs().setInt("MySelectedCar", car);
    engine().registerScene("Game", [courses](engine::Engine& e) { game::buildGameScene(e, courses); });
    engine().loadScene("Game");
    frames(1);
  }

  game::gameManager& level() { return *game::gameManager::instance; }
  engine::GameObject& car() { return *level().player; }
  engine::Rigidbody& carBody() { return *car().getComponent<engine::Rigidbody>(); }
  engine::Collider& carCollider() {
    return *car().transform().child(0).gameObject().getComponent<engine::Collider>();
  }

  // An object by its name or the end of its path ("levelPausePanel/homeButton"), the active one first.
  engine::GameObject& find(const std::string& name) {
    engine::GameObject* any = nullptr;
    for (auto& o : engine().objects()) {
      if (o->destroyed()) continue;
      const std::string path = o->path();
      const bool pathMatch = name.find('/') != std::string::npos && path.size() >= name.size() &&
                             path.compare(path.size() - name.size(), name.size(), name) == 0;
      if (!pathMatch && o->name != name) continue;
      if (o->activeInHierarchy()) return *o;
      if (!any) any = o.get();
    }
    if (!any) throw std::runtime_error("no object named '" + name + "'");
    return *any;
  }
  template <class T>
  T& component(const std::string& name) {
    T* c = find(name).getComponent<T>();
    if (!c) throw std::runtime_error("'" + name + "' has no such component");
    return *c;
  }

  // Puts the car in the middle of a trigger volume and runs a few frames, so
  // the physics step reports the entry.
  void driveInto(const std::string& volume, int frameCount = 2, engine::Vec3 offset = {}) {
    engine::Vec3 at = component<engine::BoxCollider>(volume).worldCenter() + offset;
    car().transform().setPosition(at);
    frames(frameCount);
  }

  bool logged(const std::string& line) const { return engine_->log().contains(line); }
  int loggedCount(const std::string& line) const {
    const auto& lines = engine_->log().lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  bool errorMentions(const std::string& part) const {
    for (const auto& e : engine_->log().errors()) {
      if (e.find(part) != std::string::npos) return true;
    }
    return false;
  }

  RecordingAnalytics analytics;
};

}  // namespace level_testing
