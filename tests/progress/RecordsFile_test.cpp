#include "progress/RecordsFile.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RecordsFile, BestTimesReadBackAsTheyWereWritten) {
  Records r;
  r.ghostShown = false;
  r.levels[0] = LevelRecord{41.2, Medal::Gold, 0};
  r.levels[29] = LevelRecord{0.1 + 0.2, Medal::None, 2};  // a time with no short decimal form
  const RecordsParse back = parseRecords(serializeRecords(r));
  ASSERT_TRUE(back.records) << back.problem;
  EXPECT_FALSE(back.records->ghostShown);
  ASSERT_TRUE(back.records->levels[0]);
  EXPECT_EQ(back.records->levels[0]->medal, Medal::Gold);
  EXPECT_EQ(back.records->levels[29]->bestTime, 0.1 + 0.2);
  EXPECT_EQ(back.records->levels[29]->car, 2);
  EXPECT_FALSE(back.records->levels[1]);
}

TEST(RecordsFile, BadFilesNameTheFieldAtFault) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"{\"format\": 1, \"levels\": {", "not valid JSON"},
      {"[1, 2]", "expected a JSON object at the top"},
      {"{\"levels\": {}}", "format: expected a version number, got nothing"},
      {"{\"format\": 1, \"levels\": {\"31\": {}}}", "levels.31: expected a level number"},
      {"{\"format\": 1, \"levels\": {\"07\": {\"bestTime\": -3, \"medal\": \"gold\", \"car\": 0}}}",
       "levels.07.bestTime: expected a positive number, got -3"},
      {"{\"format\": 1, \"levels\": {\"07\": {\"bestTime\": 3, \"medal\": \"platinum\", \"car\": 0}}}", "levels.07.medal"},
      {"{\"format\": 1, \"levels\": {\"07\": {\"bestTime\": 3, \"medal\": \"gold\", \"car\": 5}}}",
       "levels.07.car: expected 0, 1 or 2, got 5"},
      {"{\"format\": 1, \"ghost\": \"yes\"}", "ghost: expected true or false"},
      {"{\"format\": 1, \"colour\": 1}", "colour: unknown field"},
      {"{\"format\": 1, \"levels\": [[[[[[[[[[1]]]]]]]]]]}", "nested deeper than"},
  };
  for (const Case& c : cases) {
    const RecordsParse r = parseRecords(c.text);
    EXPECT_FALSE(r.records) << c.text;
    EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.text << " gave: " << r.problem;
  }
}

TEST(RecordsFile, AFileFromANewerGameIsLeftUnjudged) {
  const RecordsParse r = parseRecords("{\"format\": 2, \"levels\": \"whatever it holds now\"}");
  EXPECT_TRUE(r.newer);
  EXPECT_FALSE(r.records);
}

TEST(Medals, ARunEarnsTheBestMedalWhoseParItMeets) {
  const ParTimes par{20.0f, 23.0f, 27.0f};
  struct Case {
    double seconds;
    Medal medal;
  };
  for (const Case& c : {Case{12, Medal::Gold}, Case{20.0, Medal::Gold}, Case{20.02, Medal::Silver}, Case{23, Medal::Silver},
                        Case{26.98, Medal::Bronze}, Case{27.02, Medal::None}}) {
    EXPECT_EQ(medalFor(c.seconds, par), c.medal) << c.seconds;
  }
}

}  // namespace
}  // namespace game
