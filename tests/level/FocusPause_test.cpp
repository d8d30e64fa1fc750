// A window that loses its focus pauses the level on its own, without the ad the
// pause button brings.
#include "ads/AdsController.h"
#include "level/LevelFixture.h"
#include "platform/core/Time.h"
#include "platform/sdk/SimulatedAds.h"

namespace {

// Input goes in by queue and takes effect when a frame runs, so the helpers here and the clicks in
// the test are followed by a frame before anything is checked.
class FocusPause : public level_testing::LevelTest {
 protected:
  FocusPause() {
    engine().addSystem(std::make_unique<engine::SimulatedAdNetworks>(
        engine(), engine::SimulatedAdsConfig{true, engine::AdViewer::Close, 1.0}));
    object("AdsController").addComponent<game::AdsController>().adIds = game::Ad_Ids::asset();
    seconds(2);  // the ads are in
  }
  void key(const std::string& name) {
    // Press and release go into the same frame, so no key stays held into later checks.
    input().queueKey(name, true);
    input().queueKey(name, false);
    frames(1);
  }
  int interstitialCalls() { return game::AdsController::Instance()->_y; }
};

TEST_F(FocusPause, ALostFocusPausesWithoutAnAdAndThePauseButtonStillBringsOne) {
  startLevel(0);
  seconds(1);
  // Read after the level has run for a second, so anything done at its start is not blamed on the
  // lost focus.
  const int alternation = interstitialCalls();
  key("FocusLost");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(find("levelPausePanel").activeInHierarchy());
  EXPECT_EQ(interstitialCalls(), alternation) << "no interstitial was asked for";

  // Resuming first gets the level running again, so the next pause is a new one that comes from
  // the button.
  input().queueClick(find("ResumeButton"));
  frames(1);
  input().queueClick(find("pauseButton"));
  frames(1);
  EXPECT_NE(interstitialCalls(), alternation) << "the pause button asks for its interstitial";
}

}  // namespace
