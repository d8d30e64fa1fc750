/*
 * Checks the promotion record that is loaded from a JSON file: the shipped file must load and be
 * shared, and a damaged copy must be refused with an exception that names the file and the field.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/RecordFile.h"
#include "promo/UTM_Data.h"
#include "support/EngineFixture.h"

namespace {

using game::RecordError;
using game::UTM_Data;

TEST(PromoRecordTest, TheShippedRecordLoadsAndIsSharedForTheRun) {
  engine::Engine engine;
  auto record = UTM_Data::asset();
  EXPECT_FALSE(record->Ios);
  EXPECT_EQ(record->link(UTM_Data::CurrentGame::Lichen).rfind("https://", 0), 0u);
  // The change is made through one pointer and read through a second call to asset(), so both have
  // to lead to the same object and not to a fresh load.
  record->_CurrentGame = UTM_Data::CurrentGame::Kelp;
  EXPECT_EQ(UTM_Data::asset()->_CurrentGame, UTM_Data::CurrentGame::Kelp) << "one record for every panel";
}

TEST(PromoRecordTest, ABrokenRecordIsRejectedNamingTheFileAndTheField) {
  // The cases start from the shipped file and damage one field, so the error can only be about
  // that field.
  nlohmann::json good = nlohmann::json::parse(std::ifstream(UTM_Data::assetPath()));
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"unknown game", [](auto& d) { d["_CurrentGame"] = "Stuntway"; }, "_CurrentGame: expected one of Alder, Basalt"},
      {"flag as text", [](auto& d) { d["Ios"] = "no"; }, "Ios: expected true or false, got \"no\""},
      {"a game's link missing", [](auto& d) { d.erase("Juniper"); }, "Juniper: missing"},
      {"link as a list", [](auto& d) { d["RateUS"] = nlohmann::json::array(); }, "RateUS: expected a string, got a list of 0"},
  };
  testing_support::TempDir dir;
  for (const auto& c : cases) {
    // Damaging a copy keeps one case's fault out of the next.
    nlohmann::json document = good;
    c.damage(document);
    auto file = dir.path() / "utm.json";
    std::ofstream(file) << document.dump(2);
    try {
      UTM_Data::load(file);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const RecordError& e) {
      // Finding the text at position 0 makes this a prefix check: the path, a colon and the
      // message must come first, but more may follow, such as the rest of the list of games.
      EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": " + c.message, 0), 0u) << c.name << ": " << e.what();
    }
  }
}

}  // namespace
