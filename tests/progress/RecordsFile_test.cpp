/*
 * Checks how best times and medals are turned into text and read back, and how the par times
 * decide a medal. The tests hand strings to parseRecords and pass a file name that appears in its
 * messages. A parse can give records, refuse the whole document with a problem, keep the good
 * levels and count the bad ones, or flag a newer format.
 */
#include "progress/RecordsFile.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RecordsFile, BestTimesReadBackAsTheyWereWritten) {
  Records r;
  r.ghostShown = false;
  r.levels[0] = LevelRecord{41.2, Medal::Gold, 0};
  // As a double this sum is 0.30000000000000004, so the exact comparison below fails if the writer
  // rounds to fewer digits.
  r.levels[29] = LevelRecord{0.1 + 0.2, Medal::None, 2};  // a time with no short decimal form
  const RecordsParse back = parseRecords(serializeRecords(r), "records.json");
  ASSERT_TRUE(back.records) << back.problem;
  EXPECT_FALSE(back.records->ghostShown);
  ASSERT_TRUE(back.records->levels[0]);
  EXPECT_EQ(back.records->levels[0]->medal, Medal::Gold);
  EXPECT_EQ(back.records->levels[29]->bestTime, 0.1 + 0.2);
  EXPECT_EQ(back.records->levels[29]->car, 2);
  // A level without a record comes back empty, not as a record with a time of 0.
  EXPECT_FALSE(back.records->levels[1]);
}

TEST(RecordsFile, BadFilesNameTheFieldAtFault) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"{\"format\": 1, \"levels\": {", "records.json: not valid JSON"},
      {"[1, 2]", "records.json: expected an object, got a list of 2"},
      {"{\"levels\": {}}", "records.json: format: missing"},
      {"{\"format\": 1, \"ghost\": \"yes\"}", "records.json: ghost: expected true or false"},
      {"{\"format\": 1, \"colour\": 1}", "records.json: colour: unknown field"},
  };
  for (const Case& c : cases) {
    const RecordsParse r = parseRecords(c.text, "records.json");
    EXPECT_FALSE(r.records) << c.text;
    // The expected text may stand anywhere in the problem, so the parser is free to add detail
    // such as where the JSON broke off.
    EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.text << " gave: " << r.problem;
  }
}

TEST(RecordsFile, ADamagedLevelCostsOnlyThatLevelsRecord) {
  const RecordsParse r = parseRecords(
      "{\"format\": 1, \"levels\": {\"01\": {\"bestTime\": 12.5, \"medal\": \"gold\", \"car\": 1},"
      " \"07\": {\"bestTime\": -3, \"medal\": \"gold\", \"car\": 0}, \"08\": {\"bestTime\": 3, \"medal\": \"platinum\", \"car\": 0},"
      " \"09\": {\"bestTime\": 3, \"medal\": \"gold\", \"car\": 5}, \"31\": {}}}",
      "records.json");
  ASSERT_TRUE(r.records);
  ASSERT_TRUE(r.records->levels[0]);
  EXPECT_EQ(r.records->levels[0]->bestTime, 12.5);
  // The file's keys count from 01 and the array from 0, so levels 07, 08 and 09 are the slots 6, 7
  // and 8.
  for (int dropped : {6, 7, 8}) EXPECT_FALSE(r.records->levels[static_cast<size_t>(dropped)]) << dropped;
  // The fourth bad entry is level 31, which has no slot to check. The problem spells out the first
  // fault and adds the other three as a number.
  EXPECT_EQ(r.badEntries, 4);
  EXPECT_EQ(r.problem, "records.json: levels[\"07\"].bestTime: expected a positive number, got -3 (and 3 more bad entries)");
}

TEST(RecordsFile, AFileFromANewerGameIsLeftUnjudged) {
  // Under format 1 a string for the levels would be a fault. The format is therefore judged before
  // the rest, so a newer file is not reported as damaged.
  const RecordsParse r = parseRecords("{\"format\": 2, \"levels\": \"whatever it holds now\"}", "records.json");
  EXPECT_TRUE(r.newer);
  EXPECT_FALSE(r.records);
}

TEST(Medals, ARunEarnsTheBestMedalWhoseParItMeets) {
  const ParTimes par{20.0f, 23.0f, 27.0f};
  struct Case {
    double seconds;
    Medal medal;
  };
  // A time equal to the par still earns the medal: 20.0 is gold and 20.02 is silver. Anything
  // slower than the bronze par of 27 earns none.
  for (const Case& c : {Case{12, Medal::Gold}, Case{20.0, Medal::Gold}, Case{20.02, Medal::Silver}, Case{23, Medal::Silver},
                        Case{26.98, Medal::Bronze}, Case{27.02, Medal::None}}) {
    EXPECT_EQ(medalFor(c.seconds, par), c.medal) << c.seconds;
  }
}

}  // namespace
}  // namespace game
