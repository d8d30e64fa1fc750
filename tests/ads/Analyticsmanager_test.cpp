/*
 * Checks that a component passes game events on to the engine's simulated analytics system, and
 * reads back what that system recorded. Tests that look at events call install() before creating
 * the component, while the last one skips it to cover an engine with no analytics system. The
 * component also publishes itself through a static instance, which the scene-change test follows
 * across two loads.
 */
#include <gtest/gtest.h>

#include "ads/Analyticsmanager.h"
#include "platform/sdk/SimulatedAnalytics.h"
#include "support/EngineFixture.h"

namespace {

using game::Analyticsmanager;

class AnalyticsManagerTest : public testing_support::EngineTest {
 protected:
  engine::SimulatedAnalytics& install() {
    return engine().addSystem(std::make_unique<engine::SimulatedAnalytics>(engine(), dir_.path()));
  }
};

TEST_F(AnalyticsManagerTest, EachOperationSendsItsKindOfEventByNameAlone) {
  auto& analytics = install();
  auto& manager = object("Analyticsmanager").addComponent<Analyticsmanager>();
  manager.LevelStartEvent("M1L1");
  manager.CustomEvent("Cars0");
  manager.LevelCompleteEvent("M1L30");
  manager.LevelFailedEvent("M1L4");
  std::vector<std::pair<std::string, std::string>> sent;
  // Kind and name are compared as ordered pairs, so a changed order or an extra event fails as
  // well.
  for (const auto& e : analytics.events()) sent.emplace_back(e.kind, e.name);
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{
                      {"levelStart", "M1L1"}, {"custom", "Cars0"}, {"levelComplete", "M1L30"}, {"levelFail", "M1L4"}}));
}

TEST_F(AnalyticsManagerTest, ASecondManagerInALaterSceneRemovesItselfAtOnce) {
  auto& analytics = install();
  auto& first = object("Analyticsmanager").addComponent<Analyticsmanager>();
  // The builder runs on load, while the first manager is still alive, so the copy is the one that
  // must go.
  engine().registerScene("MainMenu", [&](engine::Engine& e) { e.createObject("Analyticsmanager (2)").addComponent<Analyticsmanager>(); });
  engine().registerScene("Game", [](engine::Engine&) {});
  engine().loadScene("MainMenu");
  frames(1);
  EXPECT_EQ(engine().findObjectsOfType<Analyticsmanager>(), std::vector<Analyticsmanager*>{&first});
  EXPECT_EQ(Analyticsmanager::instance.get(), &first);
  engine().loadScene("Game");
  frames(2);
  ASSERT_TRUE(Analyticsmanager::instance.present()) << "the first survives every load";
  Analyticsmanager::instance->CustomEvent("InternetOn");
  // One event for one call: a surviving copy must not send its own.
  EXPECT_EQ(analytics.events().size(), 1u);
}

TEST_F(AnalyticsManagerTest, WithNoServiceInstalledEventsAreDroppedQuietly) {
  auto& manager = object("Analyticsmanager").addComponent<Analyticsmanager>();
  EXPECT_NO_THROW(manager.CustomEvent("InternetOn"));
  EXPECT_TRUE(engine().log().errors().empty());
}

}  // namespace
