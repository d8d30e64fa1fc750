// The menu with the real ad service on the simulated networks: its banners, and
// its reward buttons (a watched video pays every pending reward, a missed one nothing).
#include "ads/AdCallBack.h"
#include "ads/AdsController.h"
#include "menu/MenuFixture.h"
#include "platform/device/Device.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/sdk/SimulatedAds.h"
#include "platform/ui/Canvas.h"

namespace {

using menu_testing::MenuTest;

// Each id is different, so that a test can tell from the unit shown which ad was asked for.
game::Ad_Ids testIds() {
  game::Ad_Ids ids;
  ids.admobBannerId = "unit-banner";
  ids.admobLargeBannerId = "unit-large";
  ids.interstitialMainId = "unit-main";
  ids.interstitialGameId = "unit-game";
  ids.admobRewardedVideoId = "unit-rewarded";
  ids.unityId = "game-7";
  return ids;
}

class MenuAdsTest : public MenuTest {
 protected:
  MenuAdsTest() {
    // The networks are in place before the service is created, and the ids are set before the
    // first frame, in which the service starts. The service is used again after openMenu, so it
    // has to outlive the change of scene.
    networks_ = &engine().addSystem(std::make_unique<engine::SimulatedAdNetworks>(
        engine(), engine::SimulatedAdsConfig{true, engine::AdViewer::Watch, 1.0}));
    auto& service = object("AdsController").addComponent<game::AdsController>();
    service.adIds = std::make_shared<game::Ad_Ids>(testIds());
    service_ = &service;
    frames(1);
    seconds(2);  // the service starts, the ads load
  }
  std::string small() { return networks_->bannerState(service_->_bannerView.get()); }
  std::string large() { return networks_->bannerState(service_->_largebannerView.get()); }

  engine::SimulatedAdNetworks* networks_;
  game::AdsController* service_;
};

TEST_F(MenuAdsTest, TheMenuTakesDownALevelsBannerThenBringsBackTheSmallOne) {
  // Put up before the menu opens, as a level would leave it. The menu does not take it down at
  // once: it is gone by 0.6 s, and the small one is back by 0.9 s.
  service_->Show_LargeBanner();
  openMenu();
  EXPECT_EQ(large(), "shown");
  seconds(0.6);
  EXPECT_EQ(large(), "hidden");
  seconds(0.3);
  EXPECT_EQ(small(), "shown");

  click("showSettingsPanel");
  EXPECT_EQ(small(), "hidden");
  EXPECT_EQ(large(), "shown");
  click("hideSettingsPanel");
  EXPECT_EQ(small(), "shown");
  EXPECT_EQ(large(), "hidden");
}

TEST_F(MenuAdsTest, WithoutAFacadeTheMenuLeavesTheBannersAlone) {
  service_->Show_LargeBanner();
  openMenu([](engine::Engine& e) {
    game::buildMainMenuScene(e);
    // Cleared inside the scene builder, so the menu has no facade from the beginning, rather than
    // losing it after its start-up routine has used it.
    for (auto* menu : e.findObjectsOfType<game::MenuButtonsManager>()) menu->adCallBackInstance.reset();
  });
  seconds(1);
  click("openExitpanel");
  EXPECT_EQ(large(), "shown") << "neither the start-up routine nor the exit panel took it down";
}

TEST_F(MenuAdsTest, AWatchedVideoUpgradesTheCarOnShow) {
  openMenu();
  seconds(2);
  click("UgradeButton");
  // The flag marks a reward as owed while the video plays. Paying it clears the flag and raises
  // the stored value from 0.1 to 0.2.
  EXPECT_TRUE(game::MenuButtonsManager::carUpgradeVideo);
  seconds(8);  // the video runs to its end and closes
  EXPECT_FALSE(game::MenuButtonsManager::carUpgradeVideo);
  EXPECT_FLOAT_EQ(prefs().getFloat("accerelation"), 0.2f);
  EXPECT_FLOAT_EQ(value("topspeed"), 0.25f);
}

TEST_F(MenuAdsTest, AClosedVideoPaysNothingUntilTheNextWatchedOnePaysBoth) {
  openMenu();
  seconds(2);
  networks_->setViewer(engine::AdViewer::Close);
  click("UgradeButton");
  seconds(8);
  // A video closed early leaves the flag set, so the upgrade stays owed and is not dropped.
  EXPECT_TRUE(game::MenuButtonsManager::carUpgradeVideo) << "closed before its reward";
  EXPECT_FLOAT_EQ(prefs().getFloat("accerelation"), 0.1f);

  networks_->setViewer(engine::AdViewer::Watch);
  seconds(3);  // a fresh video loads
  click("SelectButton");
  seconds(4);  // the menu interstitial that opening the strip brings
  // This video is asked for to unlock a level, but its reward pays whatever is owed: the upgrade
  // left from the closed video and one step of the 19 towards the level.
  click("unlockLevelButton");
  seconds(8);
  EXPECT_FALSE(game::MenuButtonsManager::carUpgradeVideo);
  EXPECT_FALSE(game::MenuButtonsManager::levelUnlockVideo);
  EXPECT_FLOAT_EQ(prefs().getFloat("accerelation"), 0.2f);
  EXPECT_EQ(data().getUnlockedLevelsVideo(), 1);
  EXPECT_EQ(text("unlockLevelVideoText"), "1/19");
}

TEST_F(MenuAdsTest, TheLargeBannerIsNeverUpOverTheHomePanel) {
  // As after the loading scene: the ads were asked for, and the banners finish loading as the menu opens.
  freshGame();
  networks_ = &engine().addSystem(std::make_unique<engine::SimulatedAdNetworks>(
      engine(), engine::SimulatedAdsConfig{true, engine::AdViewer::Watch, 0.3}));
  // freshGame replaces the game set up by the constructor, so both pointers have to be set again
  // before small() or large() reads through them.
  service_ = &object("AdsController").addComponent<game::AdsController>();
  service_->adIds = std::make_shared<game::Ad_Ids>(testIds());
  frames(1);
  seconds(0.6);
  ASSERT_EQ(large(), "hidden") << "still loading";
  openMenu();
  for (int frame = 0; frame < 120; ++frame) {
    frames(1);
    // Looked at in every frame for two seconds, because a banner that finishes loading late might
    // flash up for a single frame and be missed by a check at the end.
    ASSERT_NE(large(), "shown") << "frame " << frame;
  }
  EXPECT_EQ(small(), "shown");
}

TEST_F(MenuAdsTest, OpeningTheLevelsBringsTheMenuInterstitialAndPlayTheGameplayOneAndTheLargeBanner) {
  openMenu();
  seconds(1);
  networks_->setViewer(engine::AdViewer::Close);
  // Later checks count from here. The exact count also guards the back() that follows and shows
  // that one click brings one ad, not two.
  size_t before = networks_->shown().size();
  click("SelectButton");
  ASSERT_EQ(networks_->shown().size(), before + 1);
  EXPECT_EQ(networks_->shown().back().unitId, "unit-main");
  EXPECT_EQ(small(), "shown") << "the home panel's banner stays";
  EXPECT_EQ(large(), "hidden");
  seconds(4);  // closed, and a fresh one loaded

  click("playGame");
  ASSERT_EQ(networks_->shown().size(), before + 2);
  EXPECT_EQ(networks_->shown().back().unitId, "unit-game");
  // Play swaps the banners: the small one belongs to the home panel and the large one goes with
  // the loading panel.
  EXPECT_EQ(small(), "hidden");
  EXPECT_EQ(large(), "shown");
}

TEST_F(MenuAdsTest, ATapOnABannerIsTheBannersAndPressesNothingUnderIt) {
  openMenu();
  seconds(1);
  ASSERT_EQ(small(), "shown");
  // The PLAY button stretched under the banner, as a layout mistake would put it.
  get<engine::RectTransform>("SelectButton").sizeDelta = {4000, 4000};
  const auto& up = engine::SdkOverlay::current().banners;
  ASSERT_EQ(up.size(), 1u);
  // Press and release are queued together and handled in one frame, as a very short tap.
  auto tap = [&](engine::Vec2 at) {
    input().queuePointerDown(1, at);
    input().queuePointerUp(1, at);
    frames(1);
  };
  tap(up[0].rect.center());
  EXPECT_FALSE(shown("LevelSelectionPanel"));
  EXPECT_EQ(networks_->bannerClicks(service_->_bannerView.get()), 1);
  EXPECT_TRUE(engine::Device::openedURLs().empty()) << "a banner's tap opens nothing";
  // Twenty units beyond the banner's edge but still on the stretched button. The button answers
  // here, so it was the banner that kept the first tap from it and not a button that does not
  // work.
  tap({up[0].rect.center().x, up[0].rect.y + up[0].rect.height + 20});
  EXPECT_TRUE(shown("LevelSelectionPanel")) << "beside the banner the button takes it";
}

}  // namespace
