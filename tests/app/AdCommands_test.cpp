/*
 * Runs the ad, event and device script commands in process and checks the JSON they print or the
 * error they stop with. Each run() call makes a new driver and output stream but works on the same
 * app, so loaded ads, a showing ad and the viewer setting carry over to the next call in a test.
 * That lets a test call the ad service directly between two scripts and look at the effect in the
 * second.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "ads/Analyticsmanager.h"
#include "app/AdCommands.h"
#include "app/App.h"
#include "app/ScriptDriver.h"
#include "platform/sdk/SimulatedSdks.h"
#include "support/EngineFixture.h"

namespace {

// The game run headless the way the program runs it, with the ad service and the
// analytics manager in the loading scene's place.
class AdCommandsTest : public ::testing::Test {
 protected:
  AdCommandsTest() : app(options()) {
    auto& service = app.engine().createObject("AdsController").addComponent<game::AdsController>();
    service.adIds = game::Ad_Ids::asset();
    app.engine().createObject("Analyticsmanager").addComponent<game::Analyticsmanager>();
  }
  game::Options options() {
    game::Options o;
    o.headless = true;
    o.prefsPath = (dir.path() / "prefs.json").string();
    return o;
  }
  // Runs the script; the answers, one JSON object per line.
  std::vector<nlohmann::json> run(const std::string& script, int expectedStatus = 0) {
    // Output is local, so the answers belong to this script alone. Errors go to the member err,
    // which keeps growing over several runs until a test clears it.
    std::ostringstream out;
    game::ScriptDriver driver(app, out, err);
    game::addAdCommands(driver);
    std::istringstream in(script);
    EXPECT_EQ(driver.run(in, "test.txt"), expectedStatus) << err.str();
    std::vector<nlohmann::json> answers;
    std::istringstream lines(out.str());
    // Every output line has to be JSON, as parse throws on anything else and so fails the test.
    for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
    return answers;
  }

  // Must stay above app: options() takes the preference path from it while app is being
  // constructed.
  testing_support::TempDir dir;
  game::App app;
  std::ostringstream err;
};

TEST_F(AdCommandsTest, AHeadlessRunFillsNothingUntilTheScriptTurnsFillOn) {
  auto answers = run("seconds 2\nads state\n");
  ASSERT_EQ(answers.size(), 1u);
  const auto& ads = answers[0]["ads"];
  EXPECT_EQ(ads["showing"], nullptr);
  EXPECT_EQ(ads["viewer"], "watch");
  EXPECT_EQ(ads["banners"]["small"], "hidden");
  EXPECT_EQ(ads["flags"]["_isInterstialMainAdAvailable"], false) << "its load failed for want of fill";
  EXPECT_EQ(ads["initialised"]["BannerAdSdk"], true);
  for (const char* kind : {"interstitialMain", "interstitialGame", "interstitialRewarded", "rewardedVideo",
                           "Rewarded_Android", "Interstitial_Android", "default"}) {
    EXPECT_EQ(ads["loaded"][kind], false) << kind;
  }
}

TEST_F(AdCommandsTest, WithFillOnEveryKindLoadsAndShownAdsAreSeenInTheState) {
  // Fill goes on for everything first and then off for largeBanner alone, so the order of the two
  // lines matters. The 2 s give the loads time to finish before the state is read.
  auto answers = run(
      "ads fill on\n"
      "ads fill banner largeBanner off\n"
      "seconds 2\n"
      "ads state\n");
  EXPECT_EQ(answers[0]["ads"]["banners"]["small"], "hidden") << "loaded, and waiting for a scene to show it";
  auto* service = game::AdsController::Instance();
  service->Show_SmallBanner();
  service->Show_LargeBanner();
  // One frame passes between the two Show calls and the reading of the state.
  answers = run("frames 1\nads state\n");
  const auto& ads = answers[0]["ads"];
  EXPECT_EQ(ads["banners"]["small"], "shown");
  EXPECT_EQ(ads["banners"]["large"], "hidden") << "it never filled";
  EXPECT_EQ(ads["loaded"]["rewardedVideo"], true);
  EXPECT_EQ(ads["loaded"]["Rewarded_Android"], true);
  EXPECT_EQ(ads["_y"], 0);

  service->Unity_InterstitialGame_Ad();
  // The first state is read before any time passes, with the ad still up. The second comes 6 s
  // later, when it has ended by itself.
  answers = run("ads state\nseconds 6\nads state\n");
  EXPECT_EQ(answers[0]["ads"]["showing"], "Interstitial_Android");
  // _y was 0 above and is 1 after this single call.
  EXPECT_EQ(answers[0]["ads"]["_y"], 1);
  EXPECT_EQ(answers[1]["ads"]["showing"], nullptr) << "the viewer watched it to the end";
}

TEST_F(AdCommandsTest, TheViewerAndThePlayersCloseButtonAreSettable) {
  run("ads fill all on\nads viewer player\nseconds 2\n");
  game::AdsController::Instance()->Show_Admob_InterstitialGame();
  // The ad gets 5 s in which it could end by itself, then the explicit close and one frame to take
  // effect.
  auto answers = run("seconds 5\nads state\nads close\nframes 1\nads state\n");
  EXPECT_EQ(answers[0]["ads"]["showing"], "interstitial") << "a player who does nothing keeps it up";
  EXPECT_EQ(answers[0]["ads"]["viewer"], "player");
  EXPECT_EQ(answers[1]["ads"]["showing"], nullptr);
}

TEST_F(AdCommandsTest, EventsPrintsWhatWasSentSinceTheLastLook) {
  // Both events are sent before run() sets up a driver, so the first look has to include what was
  // recorded earlier.
  game::Analyticsmanager::instance->CustomEvent("InternetOn");
  game::Analyticsmanager::instance->LevelStartEvent("M1L1");
  auto answers = run("events\nevents\n");
  ASSERT_EQ(answers.size(), 2u);
  ASSERT_EQ(answers[0]["events"].size(), 2u);
  EXPECT_EQ(answers[0]["events"][0]["kind"], "custom");
  EXPECT_EQ(answers[0]["events"][0]["name"], "InternetOn");
  EXPECT_EQ(answers[0]["events"][1]["kind"], "levelStart");
  // The first command used up both events, and a look with nothing new gives an empty array, not
  // null.
  EXPECT_EQ(answers[1]["events"], nlohmann::json::array());
}

TEST_F(AdCommandsTest, ABadAdsLineStopsTheRunNamingTheLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"ads fill banner nonsense on", "test.txt:2: the banner network has no kind 'nonsense' (kinds: smallBanner"},
      {"ads fill cable on", "test.txt:2: NETWORK must be banner or video, got 'cable'"},
      {"ads fill all interstitial on", "test.txt:2: expected: ads fill [NETWORK|all] [KIND] on|off"},
      {"ads delay -1", "test.txt:2: SECONDS must be a number of 0 or more, got '-1'"},
      {"ads viewer blink", "test.txt:2: the viewer can watch, close, skip or be the player, got 'blink'"},
      {"ads throw video destroy on", "test.txt:2: the video network has no operation 'destroy'"},
      {"ads fail video Rewarded_Android", ""},
      {"ads", "test.txt:2: expected: ads fill|delay|fail|fail-show|throw|viewer|close|state"},
  };
  for (const auto& c : cases) {
    // Without this, the prefix check below would see the message of an earlier case.
    err.str("");
    // An empty message marks a line that must be accepted, with status 0 instead of 2.
    bool good = *c.message == 0;
    // A valid line goes first, so the line under test is the second one and the error has to say
    // test.txt:2.
    run(std::string("ads delay 0.5\n") + c.line + "\n", good ? 0 : 2);
    // rfind from position 0 finds only a match at the very start, which makes this a prefix test.
    // An empty message matches anything, so for the accepted line the status is what counts.
    EXPECT_EQ(err.str().rfind(c.message, 0), 0u) << c.line << " -> " << err.str();
  }
}

// The promotion panel's links as a headless run sees them: opened, failed and fallen back.
TEST_F(AdCommandsTest, DeviceCommandsShowLinksAndIntentsAndMakeEveryOpenFail) {
  auto answers = run(
      "scene MainMenu\nclick openPromotionPanel\nclick RateUs\ndevice links\n"
      "device link-fail on\nclick RateUs\nclick Alder\ndevice links\ndevice link-fail off\n"
      "click Share\ndevice intents\nevents\n");
  // Four commands print an answer: device links twice, device intents and events.
  ASSERT_EQ(answers.size(), 4u);
  ASSERT_EQ(answers[0]["links"].size(), 1u);
  EXPECT_EQ(answers[0]["links"][0]["opened"], true);
  const auto& links = answers[1]["links"];
  // The link list is not emptied by reading it: 1 entry from before, then 2 for RateUs and 2 for
  // Alder, each a first try and its fallback.
  ASSERT_EQ(links.size(), 5u) << links.dump();
  EXPECT_EQ(links[1]["url"], answers[0]["links"][0]["url"]);
  EXPECT_EQ(links[2]["url"], "market://details?id=com.stuntway.game") << "rate falls back to the store page";
  EXPECT_NE(links[4]["url"].get<std::string>().find("market://details?id="), std::string::npos)
      << "a promotion falls back to the game's store link";
  // Entry 0 was opened before link-fail was turned on, so the check starts at 1.
  for (size_t i = 1; i < links.size(); ++i) EXPECT_EQ(links[i]["opened"], false) << i;

  ASSERT_EQ(answers[2]["intents"].size(), 1u);
  EXPECT_EQ(answers[2]["intents"][0]["action"], "android.intent.action.SEND");
  EXPECT_EQ(answers[2]["intents"][0]["type"], "text/plain");
  // Other events may have been sent as well, so the list is searched instead of compared by
  // position.
  bool promotionEvent = false;
  for (const auto& e : answers[3]["events"]) promotionEvent |= e["name"] == "PromotionPanel_AlderUTM";
  EXPECT_TRUE(promotionEvent);

  run("device link-fail maybe\n", 2);
  EXPECT_NE(err.str().find("expected: device link-fail on|off"), std::string::npos);
}

}  // namespace
