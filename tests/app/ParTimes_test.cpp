#include "app/ParTimes.h"
#include "progress/Medal.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ParTimes, GoldIsTheAutopilotsTimeRoundedUpSilverAndBronzeLeaveMore) {
  struct Case {
    double seconds;
    float gold, silver, bronze;
  };
  for (const Case& c : {Case{18.62, 18.7f, 21.6f, 25.3f}, Case{20.0, 20.0f, 23.0f, 27.0f}, Case{20.01, 20.1f, 23.2f, 27.2f}}) {
    const ParTimes par = parTimesFor(c.seconds);
    EXPECT_FLOAT_EQ(par.gold, c.gold) << c.seconds;
    EXPECT_FLOAT_EQ(par.silver, c.silver) << c.seconds;
    EXPECT_FLOAT_EQ(par.bronze, c.bronze) << c.seconds;
  }
}

// Every car, at the showroom's default upgrades, earns gold on every level when
// the autopilot drives it: the par times are within reach of the cars the player has.
class GoldWithEveryCar : public ::testing::TestWithParam<int> {};

TEST_P(GoldWithEveryCar, TheAutopilotEarnsGold) {
  const int level = GetParam();
  const CourseLoad course = loadLevelCourse(level);
  ASSERT_TRUE(course) << course.error;
  ASSERT_TRUE(course.course->par) << course.course->source << ": no par times (run scripts/derive-par-times)";
  for (int car = 0; car < 3; ++car) {
    const auto seconds = autopilotRunTime(level, car);
    ASSERT_TRUE(seconds) << course.course->source << ": car " << car << " did not finish";
    EXPECT_EQ(medalFor(*seconds, *course.course->par), Medal::Gold)
        << course.course->source << ": car " << car << " took " << *seconds << " s, gold is " << course.course->par->gold;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, GoldWithEveryCar, ::testing::Range(0, kLevelCount), [](const auto& info) {
  const int level = info.param + 1;
  return std::string(level < 10 ? "Level0" : "Level") + std::to_string(level);
});

}  // namespace
}  // namespace game
