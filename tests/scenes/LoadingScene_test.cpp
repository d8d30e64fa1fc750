// What the loading scene holds and what it leaves behind for the rest of the run.
#include "menu/MenuFixture.h"
#include "scenes/LoadingScene.h"

namespace {

using menu_testing::MenuTest;
using LoadingSceneTest = MenuTest;

TEST_F(LoadingSceneTest, TheTitleIsUpFromTheFirstFrameAndTheBarFills) {
  loadScene("Loading", game::buildLoadingScene);
  EXPECT_TRUE(shown("GameTitle"));
  EXPECT_EQ(text("GameTitle"), "STUNTWAY");
  EXPECT_TRUE(shown("LoadingBackground"));
  // Both values are read before the 30 frames run, so the later checks compare movement and not
  // fixed positions.
  float start = get<engine::RectTransform>("LoadingBarFill").sizeDelta.x;
  float band = get<engine::RectTransform>("Band0").anchoredPosition.x;
  frames(30);
  EXPECT_GT(get<engine::RectTransform>("LoadingBarFill").sizeDelta.x, start);
  EXPECT_NE(get<engine::RectTransform>("Band0").anchoredPosition.x, band) << "the backdrop moves";
  EXPECT_TRUE(game::dataController::instance.present());
}

TEST_F(LoadingSceneTest, ItsStripPainterDoesNotStandInForTheMenusOwn) {
  engine().registerScene("MainMenu", game::buildMainMenuScene);
  // An empty scene is enough here: the test needs only the change of scene, not a level.
  engine().registerScene("Game", [](engine::Engine&) {});
  loadScene("Loading", game::buildLoadingScene);
  // The raw pointer serves to compare identity. It must still be the current instance in the game
  // scene, and must have been replaced once the menu has loaded.
  auto* kept = game::levelsLockingSystem::instance.get();
  ASSERT_NE(kept, nullptr);

  // A level started straight from the loading scene can still unlock the next one.
  engine().loadScene("Game");
  frames(1);
  ASSERT_EQ(game::levelsLockingSystem::instance.get(), kept);
  kept->unlockNextLevel();
  EXPECT_EQ(prefs().getInt("unlockedLevels"), 1);

  engine().loadScene("MainMenu");
  frames(1);
  EXPECT_NE(game::levelsLockingSystem::instance.get(), kept);
  EXPECT_EQ(game::levelsLockingSystem::instance->levels.size(), 30u);
  // The unlock made through the old instance reaches the new one through the saved preferences:
  // unlockedLevels is 1, and the label of LevelButton1 reads AVAILABLE.
  EXPECT_EQ(find("LevelButton1").transform().child(2).gameObject().getComponent<engine::Text>()->text, "AVAILABLE");
  EXPECT_TRUE(engine().log().errors().empty());
}

}  // namespace
