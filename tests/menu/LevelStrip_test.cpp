// The level strip's layout, scrolling, choice and start of a level.
#include <cmath>

#include "menu/MenuFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"

namespace {

using menu_testing::MenuTest;

class StripTest : public MenuTest {
 protected:
  engine::RectTransform& entry(int level) { return get<engine::RectTransform>("LevelButton" + std::to_string(level)); }
  // Tells whether an entry has the large size, and checks it on the way: a size between the two,
  // or a highlight that does not go with the size, fails the test that asked.
  bool enlarged(int level) {
    auto& e = entry(level);
    float alpha = e.transform().child(0).gameObject().getComponent<engine::Image>()->color.a;
    bool big = std::fabs(e.sizeDelta.x - 285.507f) < 1e-3f && std::fabs(e.sizeDelta.y - 338.3709f) < 1e-3f;
    bool small = std::fabs(e.sizeDelta.x - 265.507f) < 1e-3f && std::fabs(e.sizeDelta.y - 288.3709f) < 1e-3f;
    EXPECT_TRUE(big || small) << level;
    EXPECT_EQ(alpha, big ? 1.0f : 0.0f) << level << ": highlight follows the size";
    return big;
  }
  // Looks at all 30 entries without stopping at the first large one, so a count also checks the
  // size and highlight of each.
  int enlargedCount() {
    int n = 0;
    for (int i = 0; i < 30; ++i) n += enlarged(i);
    return n;
  }
  engine::ScrollRect& strip() { return get<engine::ScrollRect>("levelScrollRect"); }
};

TEST_F(StripTest, OnAFirstRunLevelOneIsChosenAndHighlighted) {
  openMenu();
  EXPECT_EQ(data().getSelectedLevel(), 0);
  EXPECT_TRUE(enlarged(0));
  EXPECT_EQ(enlargedCount(), 1);
}

TEST_F(StripTest, ChoosingTheLastLevelMovesTheHighlightToIt) {
  // The stored number is the highest open level counted from 0, so 29 opens all thirty. The menu
  // chooses that level by itself when it opens.
  prefs().setInt("unlockedLevels", 29);
  openMenu();
  EXPECT_TRUE(enlarged(29)) << "the strip lays out all 30 entries";
  click("SelectButton");
  click("LevelButton3");
  EXPECT_EQ(data().getSelectedLevel(), 3);
  EXPECT_TRUE(enlarged(3));
  click("LevelButton29");
  EXPECT_EQ(data().getSelectedLevel(), 29);
  EXPECT_TRUE(enlarged(29));
  EXPECT_FALSE(enlarged(3)) << "no highlight left behind";
  EXPECT_EQ(enlargedCount(), 1);
}

TEST_F(StripTest, AStoredLevelPastTheLastIsClampedAndTheUnlockButtonGoes) {
  // Two past the last index, 29. The choice has to stop at 29, and with nothing left to open the
  // unlock button goes.
  prefs().setInt("unlockedLevels", 31);
  openMenu();
  EXPECT_EQ(data().getSelectedLevel(), 29);
  EXPECT_FALSE(find("unlockLevelButton").activeSelf());
  EXPECT_TRUE(enlarged(29));
}

TEST_F(StripTest, TheMarkerOfAnEntryTakesItsOwnPositionAsSize) {
  openMenu();
  click("SelectButton");
  // The layout has to be settled before openGame, which turns marker positions into sizes. The
  // checks compare those sizes exactly with positions read afterwards, so a later layout pass
  // would upset them.
  engine::Canvas::forceUpdateCanvases();
  menu().openGame(0);
  engine::Transform& marker0 = entry(0).transform().child(6);
  engine::Transform& marker1 = entry(1).transform().child(6);
  auto size0 = marker0.gameObject().getComponent<engine::RectTransform>()->sizeDelta;
  auto size1 = marker1.gameObject().getComponent<engine::RectTransform>()->sizeDelta;
  // The two entries follow different rules: the first takes its width from its own x and the
  // second from its own y, each with a fixed height.
  EXPECT_EQ(size0.x, marker0.position().x);
  EXPECT_EQ(size0.y, -2);
  EXPECT_EQ(size1.x, marker1.position().y);
  EXPECT_EQ(size1.y, 1);
}

TEST_F(StripTest, ALockedLevelCannotBeChosen) {
  openMenu();
  click("SelectButton");
  click("LevelButton4");
  EXPECT_EQ(data().getSelectedLevel(), 0);
  EXPECT_TRUE(enlarged(0));
}

TEST_F(StripTest, StepsPastTheEndSpringBackIntoRange) {
  openMenu();
  click("SelectButton");
  strip().setHorizontalNormalizedPosition(0.95f);
  // Called directly, so that no frame passes before the position is read. A step adds 0.1 without
  // clamping, giving 1.05, and only the following frames pull it back to 1.
  menu().Increment();
  EXPECT_NEAR(strip().horizontalNormalizedPosition(), 1.05f, 1e-4f);
  frames(30);
  EXPECT_NEAR(strip().horizontalNormalizedPosition(), 1.0f, 1e-4f);
  // The same at the other end: 0.05 less a step of 0.1 is -0.05, which springs back to 0.
  strip().setHorizontalNormalizedPosition(0.05f);
  click("Decrement");
  frames(30);
  EXPECT_NEAR(strip().horizontalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(StripTest, TheStripOpensScrolledToTheChosenLevel) {
  prefs().setInt("unlockedLevels", 12);
  openMenu();
  click("SelectButton");
  engine::Canvas::forceUpdateCanvases();
  float view = find("levelScrollRect").transform().position().x;
  EXPECT_NEAR(entry(12).transform().position().x, view, 0.5f);
  // Strictly between the ends, so the card is in the middle because the strip scrolled to it and
  // not because it came to rest at a limit.
  EXPECT_GT(strip().horizontalNormalizedPosition(), 0.0f);
  EXPECT_LT(strip().horizontalNormalizedPosition(), 1.0f);
}

TEST_F(StripTest, OpeningTheStripStoresTheCarOnShowWhenItIsUnlocked) {
  // This key makes car 2 available while car 1 stays locked, so stepping through the cars meets
  // one of each.
  prefs().setInt("Car2", 5);
  openMenu();
  click("NextCar");
  click("SelectButton");
  EXPECT_FALSE(shown("LevelSelectionPanel")) << "car 1 is locked: it cannot be taken into a level";
  click("NextCar");
  click("SelectButton");
  EXPECT_TRUE(shown("LevelSelectionPanel"));
  EXPECT_EQ(prefs().getInt("MySelectedCar"), 2);
}

TEST_F(StripTest, PlayShowsTheLoadingPanelAndLoadsTheLevelTwoRealSecondsLater) {
  // Level 2 is open as well, so the menu would start out on it. Finding 1 stored at the end shows
  // that the clicked level is the one played.
  prefs().setInt("unlockedLevels", 2);
  // Values other than zero, so that the reset of the saved position by the play button can be
  // seen.
  prefs().setFloat("playerX", 12);
  prefs().setFloat("playerZ", -3);
  openMenu();
  click("SelectButton");
  click("LevelButton1");
  engine::Time::setTimeScale(0);  // a real-time wait: a stopped clock does not hold the level back
  click("playGame");
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_EQ(prefs().getFloat("playerX"), 0.0f);
  EXPECT_EQ(prefs().getFloat("playerZ"), 0.0f);
  seconds(1.9);
  EXPECT_EQ(engine().sceneName(), "MainMenu");
  seconds(0.2);
  EXPECT_EQ(engine().sceneName(), "Game");
  EXPECT_EQ(prefs().getInt("selectedLevel"), 1);
}

TEST_F(StripTest, PlayWithoutAStoredLevelOnlyClicks) {
  openMenu();
  click("SelectButton");
  // Removed only after the strip is open, so that nothing done while opening can store a level
  // again before the play click.
  prefs().deleteKey("selectedLevel");
  unsigned clicks = plays("forwardClick");
  click("playGame");
  EXPECT_EQ(plays("forwardClick"), clicks + 1);
  EXPECT_FALSE(shown("LoadingPanel"));
  // Longer than the two seconds a real start waits, so a load that was merely delayed would show.
  seconds(3);
  EXPECT_EQ(engine().sceneName(), "MainMenu");
}

TEST_F(StripTest, MovingTheStripTicksAsEntriesPass) {
  openMenu();
  click("SelectButton");
  unsigned ticks = plays("sliderSound");
  click("Increment");
  frames(2);
  EXPECT_GT(plays("sliderSound"), ticks);
}

TEST_F(StripTest, TheChosenCardIsCentredAndTheStripHasEqualMarginsAtBothEnds) {
  prefs().setInt("unlockedLevels", 29);
  prefs().setInt("Level30", 1);
  openMenu();
  click("SelectButton");
  const engine::Rect view = get<engine::RectTransform>("levelScrollRect").rect();
  for (int level : {12, 3}) {
    click("LevelButton" + std::to_string(level));
    engine::Rect card = entry(level).rect();
    EXPECT_NEAR(card.center().x, view.center().x, 0.5f) << "level " << level + 1;
  }
  const engine::Rect content = get<engine::RectTransform>("Content").rect();
  const engine::Rect first = entry(0).rect(), last = entry(29).rect();
  // Left margin against right margin. With content from 0 to 1000, a first card at 20 and a last
  // card from 700 to 980, both come to 20.
  EXPECT_NEAR(first.x - content.x, content.x + content.width - (last.x + last.width), 0.5f);

  click("LevelButton29");
  frames(30);  // past the end: the strip springs back
  const engine::Rect card = entry(29).rect();
  EXPECT_GE(card.x, view.x);
  EXPECT_LE(card.x + card.width, view.x + view.width) << "level 30 is seen whole";
}

TEST_F(StripTest, AFlickCoastsWhenItsReleaseComesAFrameAfterTheLastMove) {
  openMenu();
  click("SelectButton");
  frames(30);  // level 1 cannot be centred: the strip springs back to its start
  const engine::Rect view = get<engine::RectTransform>("levelScrollRect").rect();
  engine::Vec2 at{view.center().x + 300, view.center().y};
  input().queuePointerDown(1, at);
  frames(1);
  // Five moves of 40 units each carry the finger 200 units to the left.
  for (int step = 0; step < 5; ++step) {
    at.x -= 40;
    input().queuePointerMove(1, at);
    frames(1);
  }
  frames(1);  // the finger lifts one frame later, without moving again
  input().queuePointerUp(1, at);
  frames(1);
  // The last frame held no movement, so a speed taken from it alone would be zero and the strip
  // would stop dead. Over all six frames it is about -2000 units a second, well beyond the limit
  // checked.
  EXPECT_LT(strip().velocity(), -1000) << "about 200 units in 0.1 s";
  const float released = strip().horizontalNormalizedPosition();
  frames(20);
  // The content goes left, so the velocity is negative while the normalized position grows.
  EXPECT_GT(strip().horizontalNormalizedPosition(), released + 0.01f);
}

}  // namespace
