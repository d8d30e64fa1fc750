// The lock painting of the 30 level buttons, the level-unlock reward and the
// unlock rule a finished level applies.
#include <climits>
#include <vector>

#include "menu/MenuFixture.h"

namespace {

using menu_testing::MenuTest;
using LevelLocksTest = MenuTest;

// Checks how stored progress becomes the look of the 30 level buttons, and how rewards and
// finished levels move that progress on. Most state lives in the preference store: the newest
// unlocked level, the selected level, the video count and the Level30 mark. The painter turns
// these into status text, sprites and clickability when the menu opens or a reward is paid. It
// stays alive after the menu closes, so a level can call unlockNextLevel() on it, and the next
// menu visit replaces it with a new copy.
struct Painted {
  std::string status, lock, star;
  bool interactable;
};

class LockPaint : public MenuTest {
 protected:
  // Reads the parts by child position: 1 is the lock image, 2 the status text, and the first child
  // of 3 the star. Changing the order in the scene breaks these reads.
  Painted painted(int level) {
    engine::GameObject& b = find("LevelButton" + std::to_string(level));
    auto& t = b.transform();
    return {t.child(2).gameObject().getComponent<engine::Text>()->text,
            t.child(1).gameObject().getComponent<engine::Image>()->sprite,
            t.child(3).child(0).gameObject().getComponent<engine::Image>()->sprite,
            b.getComponent<engine::Button>()->interactable};
  }
};

TEST_F(LockPaint, ButtonsShowLockedPlayedAndAvailableFromTheStore) {
  struct Case {
    int unlocked;
    // The Level30 mark makes the newest level read as played too. With 5 unlocked, buttons 0 to 4
    // are PLAYED and 5 is AVAILABLE; with the mark, 0 to 5 are PLAYED and none is AVAILABLE.
    bool anyLevelReward;
    int lastPlayed;  // buttons 0..lastPlayed read PLAYED
    int available;   // -1: none
  };
  // A negative count (a damaged file) reads as 0: the first level stays playable.
  for (auto c : {Case{0, false, -1, 0}, Case{5, false, 4, 5}, Case{5, true, 5, -1}, Case{31, false, 29, -1},
                 Case{-5, false, -1, 0}}) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + (c.anyLevelReward ? " with Level30" : ""));
    freshGame();
    prefs().setInt("unlockedLevels", c.unlocked);
    if (c.anyLevelReward) prefs().setInt("Level30", 1);
    openMenu();
    // A stored count past the end, such as 31, must still stop at the last button, 29.
    for (int i = 0; i < 30; ++i) {
      Painted p = painted(i);
      if (i <= c.lastPlayed) {
        EXPECT_EQ(p.status, "PLAYED") << i;
        EXPECT_EQ(p.star, "star") << i;
      } else if (i == c.available) {
        EXPECT_EQ(p.status, "AVAILABLE") << i;
        EXPECT_EQ(p.star, "star_empty") << i;
      } else {
        EXPECT_EQ(p.status, "LOCKED") << i;
        EXPECT_EQ(p.star, "star_empty") << i;
      }
      // Played levels can be replayed, so they share the play sprite and the clickable state with
      // the available one.
      bool playable = i <= c.lastPlayed || i == c.available;
      EXPECT_EQ(p.lock, playable ? "play" : "lock") << i;
      EXPECT_EQ(p.interactable, playable) << i;
    }
  }
}

TEST_F(LevelLocksTest, TheNineteenthLevelRewardUnlocksEveryLevel) {
  // One short of the 19 videos needed, so the next reward crosses the limit and the unlocked level
  // jumps from 3 to 29.
  prefs().setInt("unlocked_levels_video", 18);
  prefs().setInt("unlockedLevels", 3);
  openMenu();
  click("SelectButton");
  click("unlockLevelButton");
  EXPECT_TRUE(game::MenuButtonsManager::levelUnlockVideo);
  EXPECT_EQ(data().getUnlockedLevelsVideo(), 18) << "the button grants nothing itself";
  completeRewardedVideo();
  EXPECT_FALSE(game::MenuButtonsManager::levelUnlockVideo);
  EXPECT_EQ(data().getUnlockedLevelsVideo(), 19);
  EXPECT_EQ(data().getUnlockedLevels(), 29);
  EXPECT_EQ(data().getSelectedLevel(), 29);
  EXPECT_EQ(prefs().getInt("Level30"), 1);
  EXPECT_EQ(text("unlockLevelVideoText"), "19/19");
  EXPECT_FALSE(find("unlockLevelButton").activeSelf());
  // Level 29 is the newest, and it reads PLAYED rather than AVAILABLE because the reward also set
  // the Level30 mark.
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(find("LevelButton" + std::to_string(i)).transform().child(2).gameObject().getComponent<engine::Text>()->text,
              "PLAYED")
        << i;
  }
}

TEST_F(LevelLocksTest, AnEarlierLevelRewardCountsOneVideo) {
  prefs().setInt("unlocked_levels_video", 2);
  openMenu();
  engine().log().takeNew();
  click("SelectButton");
  click("unlockLevelButton");
  completeRewardedVideo();
  EXPECT_EQ(data().getUnlockedLevelsVideo(), 3);
  EXPECT_EQ(text("unlockLevelVideoText"), "3/19");
  // Below the limit a reward moves only the video count, from 2 to 3; no level opens yet.
  EXPECT_EQ(data().getUnlockedLevels(), 0);
  EXPECT_TRUE(engine().log().contains("a"));
}

TEST_F(LevelLocksTest, ALevelRewardPastLevelNineteenOnlyHidesTheButton) {
  // At this level the reward takes another path: it sets Level30 and hides the button, and the
  // count stays at 4 instead of going to 5.
  prefs().setInt("unlockedLevels", 19);
  prefs().setInt("unlocked_levels_video", 4);
  openMenu();
  click("SelectButton");
  click("unlockLevelButton");
  completeRewardedVideo();
  EXPECT_FALSE(find("unlockLevelButton").activeSelf());
  EXPECT_EQ(prefs().getInt("Level30"), 1);
  EXPECT_EQ(data().getUnlockedLevelsVideo(), 4);
  EXPECT_FALSE(game::MenuButtonsManager::levelUnlockVideo);
}

// The unlocked level rises by one when the selected level is at or past it. So 7 selected with 3
// unlocked gives 4, not 8, and 4 selected with 10 unlocked changes nothing. With INT_MAX unlocked
// no step is taken, so the value cannot overflow.
TEST_F(LevelLocksTest, AFinishedLevelUnlocksOneStepOnlyWhenItWasTheNewest) {
  struct Case {
    int selected, unlocked, after;
  };
  openMenu();
  // A stored level outside 0..29, or a negative unlocked level, reads as an absent key: 0.
  for (auto c : {Case{0, 0, 1}, Case{4, 10, 10}, Case{29, 29, 30}, Case{7, 3, 4}, Case{INT_MAX, 0, 1},
                 Case{-1, 0, 1}, Case{0, -5, 1}, Case{5, INT_MAX, INT_MAX}}) {
    // Both keys are rewritten for each row, because the previous row's call may have raised the
    // unlocked level.
    prefs().setInt("selectedLevel", c.selected);
    prefs().setInt("unlockedLevels", c.unlocked);
    game::levelsLockingSystem::instance->unlockNextLevel();
    EXPECT_EQ(prefs().getInt("unlockedLevels"), c.after) << c.selected << " / " << c.unlocked;
  }
}

TEST_F(LevelLocksTest, BackFromAFinishedFirstLevelTheSecondIsTheNewest) {
  openMenu();
  click("SelectButton");
  click("LevelButton0");
  click("playGame");
  // Longer than the wait between play and the scene change, so the level is loaded by now.
  seconds(2.1);
  ASSERT_EQ(engine().sceneName(), "Game");
  game::levelsLockingSystem::instance->unlockNextLevel();  // what the finish trigger does
  engine().loadScene("MainMenu");                          // the completion panel's home button
  frames(1);
  // Level 0 was the one played; opening the menu again moves the selection on to the newly
  // unlocked level.
  EXPECT_EQ(data().getSelectedLevel(), 1);
  click("SelectButton");
  auto status = [&](int level) {
    return find("LevelButton" + std::to_string(level)).transform().child(2).gameObject().getComponent<engine::Text>()->text;
  };
  EXPECT_EQ(status(0), "PLAYED");
  EXPECT_EQ(status(1), "AVAILABLE");
  EXPECT_EQ(status(2), "LOCKED");
  EXPECT_TRUE(get<engine::Button>("LevelButton1").interactable);
}

TEST_F(LevelLocksTest, TheStripPainterOutlivesTheMenuAndServesTheLevel) {
  openMenu();
  engine().loadScene("Game");
  frames(1);
  ASSERT_TRUE(game::levelsLockingSystem::instance.present());
  // The painter still exists but its buttons went with the menu scene, so painting must skip them
  // without logging an error.
  game::levelsLockingSystem::instance->unlockLevelUI();  // its buttons are gone: nothing to paint
  game::levelsLockingSystem::instance->unlockNextLevel();
  // Selected and unlocked both read as 0, so finishing counts as finishing the newest level.
  EXPECT_EQ(prefs().getInt("unlockedLevels"), 1);
  EXPECT_TRUE(engine().log().errors().empty());

  // Each menu visit brings a new copy, which retires the old one: however often
  // the player comes back, one is kept.
  for (int visit = 0; visit < 3; ++visit) {
    engine().loadScene("MainMenu");
    frames(1);
    engine().loadScene("Game");
    frames(1);
  }
  engine().loadScene("MainMenu");
  frames(1);
  int copies = 0;
  // Objects marked as destroyed may still be in the list, so they are left out of the count.
  for (auto& o : engine().objects()) copies += o->name == "levelsLockingSystem" && !o->destroyed();
  EXPECT_EQ(copies, 1);
  // The surviving copy must hold the buttons of the scene now open, not those of an earlier visit.
  EXPECT_EQ(game::levelsLockingSystem::instance->levels.front().get(),
            find("LevelButton0").getComponent<engine::Button>());
}

}  // namespace
