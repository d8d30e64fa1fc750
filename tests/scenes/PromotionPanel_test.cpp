#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ScriptDriver.h"
#include "platform/device/Device.h"
#include "promo/UTM_Data.h"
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

// A damaged promotion record costs the menu its panel, nothing else: one error
// naming the file and the field, and the rest of the menu is built and works.
TEST(PromotionPanel, ABadRecordLeavesTheMenuWithoutThePanelOnly) {
  testing_support::TempDir dir;
  game::Options options;
  options.headless = true;
  options.prefsPath = (dir.path() / "prefs.json").string();
  game::App app(options);
  nlohmann::json record = nlohmann::json::parse(std::ifstream(game::UTM_Data::assetPath()));
  record["RateUS"] = 5;
  const auto bad = dir.path() / "utm.json";
  std::ofstream(bad) << record.dump();
  game::UTM_Data::assetFile = bad;
  std::ostringstream out, err;
  game::ScriptDriver driver(app, out, err);
  driver.execute("seconds 2.5");

  const auto& errors = app.engine().log().errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "no promotion panel this run: " + bad.string() + ": RateUS: expected a string, got 5");
  EXPECT_THROW(driver.resolve("openPromotionPanel"), game::ScriptError);
  EXPECT_THROW(driver.resolve("PromotionPanel"), game::ScriptError);
  driver.execute("click SelectButton");
  driver.execute("click playGame");
  EXPECT_TRUE(driver.resolve("LoadingPanel").activeSelf()) << "the menu after the promotion panel is built too";
}

}  // namespace
