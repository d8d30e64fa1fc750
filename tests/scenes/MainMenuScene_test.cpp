// The menu scene's make-up: the objects the controllers reference carry the
// fields' names, and the strip is where the controller looks for it.
#include "menu/MenuFixture.h"
#include <algorithm>

#include "menu/carLockingSystem.h"
#include "platform/render/gl/SpriteArt.h"
#include "scenes/LoadingScene.h"

namespace {

using menu_testing::MenuTest;
using MenuSceneTest = MenuTest;

// Checks each reference against the name of the object it points to. Objects are taken directly
// and components through the object they sit on, so renaming a scene object without its field
// fails here.
TEST_F(MenuSceneTest, ReferencedObjectsAreNamedAfterTheirFields) {
  openMenu();
  auto& m = menu();
  auto& s = showroom();
  auto& g = *game::carLockingSystem::instance;
  struct Case {
    std::string field;
    const engine::GameObject* object;
  };
  // Two fields, levelScrollRect and scrollRect, are expected on an object of the same name, which
  // is why that name appears twice in the table.
  for (const Case& c : std::vector<Case>{
           {"ExitPanel", m.ExitPanel.get()},
           {"LevelSelectionPanel", m.LevelSelectionPanel.get()},
           {"VehicleSelectionPanel", m.VehicleSelectionPanel.get()},
           {"SettingsPanel", m.SettingsPanel.get()},
           {"LoadingPanel", m.LoadingPanel.get()},
           {"levelScrollRect", &m.levelScrollRect->gameObject()},
           {"musicSlider", &m.musicSlider->gameObject()},
           {"sfxSlider", &m.sfxSlider->gameObject()},
           {"accerelation", &m.accerelation->gameObject()},
           {"topspeed", &m.topspeed->gameObject()},
           {"unlockCarVideoText", &m.unlockCarVideoText->gameObject()},
           {"unlockLevelVideoText", &m.unlockLevelVideoText->gameObject()},
           {"unlockCarButton", m.unlockCarButton.get()},
           {"unlockLevelButton", m.unlockLevelButton.get()},
           {"levelScrollRect", &m.scrollRect->gameObject()},
           {"LockImage", s.LockImage.get()},
           {"UgradeButton", s.UgradeButton.get()},
           {"UnlockButton", s.UnlockButton.get()},
           {"SelectButton", &s.SelectButton->gameObject()},
           {"AdsCounter", &s.AdsCounter->gameObject()},
           {"PlayerCars2", s.PlayerCars.at(2).get()},
           {"selectBtn", &g.selectBtn->gameObject()},
           {"car1", g.car1.get()},
           {"lockforcar", g.lockforcar.get()},
           {"upgradeCar", g.upgradeCar.get()},
           {"backClick", &game::soundManager::instance->backClick->gameObject()},
           {"sliderSound", &game::soundManager::instance->sliderSound->gameObject()},
       }) {
    // A null pointer ends the test because the next line reads through it. A wrong name is only
    // recorded, so one run lists all the names that differ.
    ASSERT_NE(c.object, nullptr) << c.field;
    EXPECT_EQ(c.object->name, c.field);
  }
  EXPECT_EQ(m.contentPanel.get(), m.levelScrollRect->content.get());
}

TEST_F(MenuSceneTest, TheStripEntriesAreTheLevelButtonsInOrder) {
  openMenu();
  // The strip is reached by position, not by name: second child of the panel, then the first child
  // twice. A sibling inserted ahead of any of these would shift the path.
  engine::Transform& content = menu().LevelSelectionPanel->transform().child(1).child(0).child(0);
  ASSERT_EQ(content.childCount(), 30);
  const auto& levels = game::levelsLockingSystem::instance->levels;
  // Both counts are asserted before the loop, since it indexes the strip and the controller's list
  // with the same i.
  ASSERT_EQ(levels.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    engine::Transform& entry = content.child(i);
    // Names count from 0 and the shown number from 1: entry 0 is LevelButton0 and its label reads
    // "1".
    EXPECT_EQ(entry.gameObject().name, "LevelButton" + std::to_string(i));
    EXPECT_EQ(levels[i].get(), entry.gameObject().getComponent<engine::Button>());
    // An entry's parts are also found by child index, so their order matters: two images, a text,
    // a group of three, the number's text at 4 and a rectangle at 6.
    EXPECT_NE(entry.child(0).gameObject().getComponent<engine::Image>(), nullptr);
    EXPECT_NE(entry.child(1).gameObject().getComponent<engine::Image>(), nullptr);
    EXPECT_NE(entry.child(2).gameObject().getComponent<engine::Text>(), nullptr);
    ASSERT_EQ(entry.child(3).childCount(), 3);
    EXPECT_NE(entry.child(6).gameObject().getComponent<engine::RectTransform>(), nullptr);
    EXPECT_EQ(entry.child(4).gameObject().getComponent<engine::Text>()->text, std::to_string(i + 1));
  }
}

TEST_F(MenuSceneTest, OnlyTheHomePanelIsOpenAtFirst) {
  openMenu();
  EXPECT_TRUE(shown("VehicleSelectionPanel"));
  for (const char* panel : {"LevelSelectionPanel", "SettingsPanel", "ExitPanel", "LoadingPanel", "GaragePanel"}) {
    EXPECT_FALSE(find(panel).activeSelf()) << panel;
  }
  EXPECT_TRUE(get<engine::AudioSource>("mainMenuMusic").isPlaying());
  // An empty error log means that building and opening the menu reported nothing, even where the
  // panels look right.
  EXPECT_TRUE(engine().log().errors().empty());
}

TEST_F(MenuSceneTest, AClickOutsideAnOpenDialogReachesNothingBehindIt) {
  openMenu();
  click("showSettingsPanel");
  auto& rect = get<engine::RectTransform>("SettingsPanel");
  // The point lies 5 units in from the rectangle's corner. The panel itself must be what is hit
  // there; a null or another object would mean the click passes through.
  engine::GameObject* hit = input().hitTest({rect.rect().x + 5, rect.rect().y + 5});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "SettingsPanel");
}

TEST_F(MenuSceneTest, EveryPictureIsOneTheRendererDraws) {
  const auto& known = engine::gl::spriteNames();
  // The lambda walks the engine's objects anew at each call, so the same check serves whichever
  // scene is loaded.
  auto check = [&] {
    for (auto& o : engine().objects()) {
      auto* image = o->getComponent<engine::Image>();
      // An image with an empty sprite name asks for no picture, so there is nothing to look up.
      if (!image || image->sprite.empty()) continue;
      EXPECT_NE(std::find(known.begin(), known.end(), image->sprite), known.end()) << o->path() << ": " << image->sprite;
    }
  };
  loadScene("Loading", game::buildLoadingScene);
  check();
  openMenu();
  check();
}

}  // namespace
