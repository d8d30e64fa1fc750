/*
 * Checks that the shipped ad record loads and that broken input ends in a RecordError. The damaged
 * records are copies of the shipped one with a single change, so that change alone can cause the
 * rejection. The other inputs are raw text, a folder, a cut-off file and a path where no file
 * exists.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/Ad_Ids.h"
#include "ads/RecordFile.h"
#include "support/EngineFixture.h"

namespace {

using game::Ad_Ids;
using game::RecordError;

// The positions are fixed here but the ids need only be non-empty, so new ids in the record do not
// break the test.
TEST(AdRecordTest, TheShippedRecordLoadsWithItsPositionsByName) {
  Ad_Ids ids = Ad_Ids::load(Ad_Ids::assetPath());
  EXPECT_EQ(ids.bannerPosition, engine::AdPosition::Top);
  EXPECT_EQ(ids.largeBannerPosition, engine::AdPosition::BottomLeft);
  EXPECT_FALSE(ids.admobRewardedVideoId.empty());
  EXPECT_FALSE(ids.unityId.empty());
}

TEST(AdRecordTest, ABrokenRecordIsRejectedNamingTheFileAndTheField) {
  nlohmann::json good = nlohmann::json::parse(std::ifstream(Ad_Ids::assetPath()));
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> damage;
    const char* message;  // after "<file>: "
  };
  const Case cases[] = {
      {"missing field", [](auto& d) { d.erase("unityId"); }, "unityId: missing"},
      {"number for an id", [](auto& d) { d["admobBannerId"] = 42; }, "admobBannerId: expected a string, got 42"},
      {"unknown position",
       [](auto& d) { d["bannerPosition"] = "Middle"; },
       "bannerPosition: expected one of Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, got \"Middle\""},
      {"position as a number", [](auto& d) { d["largeBannerPosition"] = 1; }, "largeBannerPosition: expected one of"},
      {"misspelt field", [](auto& d) { d["admobBanerId"] = "x"; }, "admobBanerId: unknown field"},
      {"not an object", [](auto& d) { d = nlohmann::json::array({1}); }, "expected an object, got a list of 1"},
  };
  testing_support::TempDir dir;
  for (const auto& c : cases) {
    // A fresh copy for each row, so damage from one row does not carry over.
    nlohmann::json document = good;
    c.damage(document);
    auto file = dir.path() / "ad_ids.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before load
    // reads it.
    std::ofstream(file) << document.dump(2);
    try {
      Ad_Ids::load(file);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const RecordError& e) {
      // Searching backwards from position 0 makes this a test for a prefix. The table can
      // therefore give just the start of a long message, as in the row with a numeric position.
      EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": " + c.message, 0), 0u) << c.name << ": " << e.what();
    }
  }
  // Text that is no record at all, however odd, is a RecordError naming the file.
  for (const std::string& text : {std::string(R"({"admobAppId": 1e400})"), std::string(70000, '[') + std::string(70000, ']'),
                                  std::string("{\"admobAppId\": \"\xFF\"}")}) {
    // The texts are a number beyond the range of a double, brackets nested 70000 deep, which could
    // exhaust the stack of a recursive parser, and a byte that never occurs in UTF-8. Each must
    // come out as a RecordError and not as a crash or another exception type.
    EXPECT_THROW(Ad_Ids::parse(text, "ad_ids.json"), RecordError) << text.substr(0, 30);
  }
  try {
    Ad_Ids::load(dir.path());
    ADD_FAILURE() << "a folder accepted";
  } catch (const RecordError& e) {
    // Compared in full, unlike the table's messages, so a change of wording breaks this line.
    EXPECT_EQ(std::string(e.what()), dir.path().string() + ": is a folder, not a file");
  }
  // This text stops after a comma with the object still open, like a write that was interrupted.
  std::ofstream(dir.path() / "torn.json") << R"({"admobAppId": "x",)";
  EXPECT_THROW(Ad_Ids::load(dir.path() / "torn.json"), RecordError);
  EXPECT_THROW(Ad_Ids::load(dir.path() / "absent.json"), RecordError);
}

}  // namespace
