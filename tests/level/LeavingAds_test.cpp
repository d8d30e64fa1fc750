// The full-screen ad each way out of a level puts up, with the real ad service
// on the simulated networks: home the gameplay interstitial, restart the menu
// one, next level none.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsController.h"
#include "level/LevelFixture.h"
#include "platform/sdk/SimulatedAds.h"

namespace {

using level_testing::LevelTest;

class LeavingAds : public LevelTest {
 protected:
  LeavingAds() {
    networks_ = &engine().addSystem(std::make_unique<engine::SimulatedAdNetworks>(
        engine(), engine::SimulatedAdsConfig{true, engine::AdViewer::Close, 0.5}));
    auto& service = object("AdsController").addComponent<game::AdsController>();
    game::Ad_Ids ids;
    ids.interstitialMainId = "unit-main";
    ids.interstitialGameId = "unit-game";
    service.adIds = std::make_shared<game::Ad_Ids>(ids);
    frames(1);
    seconds(2);  // the service starts, the interstitials load
  }
  engine::SimulatedAdNetworks* networks_;
};

TEST_F(LeavingAds, EachWayOutShowsItsOwnInterstitial) {
  struct Case {
    const char* button;
    void (game::gameManager::*handler)();
    const char* unit;  // "" for none
  };
  const Case cases[] = {
      {"home", &game::gameManager::homeButton, "unit-game"},
      {"restart", &game::gameManager::RestartButton, "unit-main"},
      {"next", &game::gameManager::NextButton, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    startLevel(1);
    seconds(1);  // what the last case left up has closed and its unit loaded again
    const size_t before = networks_->shown().size();
    (level().*c.handler)();
    frames(2);
    const auto& shown = networks_->shown();
    if (*c.unit) {
      ASSERT_EQ(shown.size(), before + 1);
      EXPECT_EQ(shown.back().kind, "interstitial");
      EXPECT_EQ(shown.back().unitId, c.unit);
    } else {
      EXPECT_EQ(shown.size(), before);
    }
    seconds(2.5);  // the wait, and the scene it leads to
  }
}

}  // namespace
