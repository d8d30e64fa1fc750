#include <gtest/gtest.h>

#include "app/App.h"
#include "app/ScriptDriver.h"
#include "platform/device/Device.h"
#include "support/EngineFixture.h"

namespace {

// The promotion panel through the real menu, as a player taps it.
TEST(PromotionPanel, OpensFromTheHomePanelAndReportsEachGameTapped) {
  testing_support::TempDir dir;
  game::Options options;
  options.headless = true;
  options.prefsPath = (dir.path() / "prefs.json").string();
  game::App app(options);
  std::ostringstream out, err;
  game::ScriptDriver driver(app, out, err);
  for (const char* line : {"seconds 2.5", "click openPromotionPanel", "click Kelp", "click RateUs",
                           "click closePromotionPanel"}) {
    driver.execute(line);
  }
  const auto& opened = engine::Device::openedURLs();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0].find("kelp"), std::string::npos) << opened[0];
  EXPECT_EQ(opened[1].rfind("market://details?id=", 0), 0u) << opened[1];
  EXPECT_FALSE(driver.resolve("PromotionPanel").activeSelf());
}

}  // namespace
