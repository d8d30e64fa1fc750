// Every stored key, set to the far ends of its 32-bit type, taken through a whole
// session of the real program: the menu with each reward paid, the garage, a level
// started, the gas held until the score ticks, a respawn, the finish, the next
// level and home again. The sanitizer build stops on any overflow or out-of-range
// conversion; both builds check that the level still gets a course and a car and
// that the score never wraps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/AdCommands.h"
#include "app/App.h"
#include "app/CourseCommands.h"
#include "app/ScriptDriver.h"
#include "level/RespawnCar.h"
#include "level/carCollisionDetection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/SimulatedAds.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

struct Poison {
  std::string key;
  std::string type;
  std::string value;
};

std::string text(const Poison& p) { return p.key + "=" + p.value; }
void PrintTo(const Poison& p, std::ostream* os) { *os << text(p); }

std::vector<Poison> extremes() {
  const std::vector<std::string> intKeys = {"selectedCar", "selectedLevel", "unlockedLevels", "unlocked_levels_video",
                                            "car_unlock_video", "car_unlock_video1", "score", "MySelectedCar",
                                            "Car1", "Car2", "Level30", "DoNotShowAds"};
  const std::vector<std::string> floatKeys = {"checkPointX", "checkPointY", "checkPointZ", "accerelation", "speed",
                                              "accerelation1", "speed1", "accerelation2", "speed2", "music",
                                              "sfx", "playerX", "playerY", "playerZ"};
  std::vector<Poison> all;
  for (const auto& key : intKeys) {
    for (long v : {long{INT_MIN}, -1L, 2147483640L, long{INT_MAX}}) all.push_back({key, "int", std::to_string(v)});
  }
  for (const auto& key : floatKeys) {
    for (float v : {-FLT_MAX, -1.0f, FLT_TRUE_MIN, FLT_MAX}) all.push_back({key, "float", fmt::format("{}", v)});
  }
  for (const char* list : {"2147483648", "-2147483648,2147483647", ",,9,", "1,2,1,2,1,2,1,2"}) {
    all.push_back({"unlockedCars", "string", list});
  }
  return all;
}

class StoredValueExtremes : public ::testing::TestWithParam<Poison> {
 protected:
  StoredValueExtremes() : app(options()), driver(app, out, err) {
    addAdCommands(driver);
    addCourseCommands(driver, app.engine());
  }
  Options options() {
    Options o;
    o.headless = true;
    o.prefsPath = (dir.path() / "prefs.json").string();
    return o;
  }

  void run(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
      try {
        driver.execute(line);
      } catch (const ScriptError& e) {
        FAIL() << "'" << line << "': " << e.what();
      }
    }
  }
  void poison() {
    const Poison& p = GetParam();
    run("pref set " + p.key + " " + p.type + " " + p.value);
  }
  // Puts the car in the middle of the level's first trigger of that kind.
  template <class Trigger>
  void teleportInto() {
    auto* trigger = app.engine().findObjectOfType<Trigger>();
    ASSERT_NE(trigger, nullptr);
    auto* box = trigger->gameObject().template getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const engine::Vec3 at = box->worldCenter();
    run(fmt::format("teleport {} {} {}\nframes 3", at.x, at.y, at.z));
  }

  testing_support::TempDir dir;
  App app;
  std::ostringstream out, err;
  ScriptDriver driver;
};

constexpr const char* kWatchVideo = "seconds 6\n";

TEST_P(StoredValueExtremes, AWholeSessionRunsWithoutUndefinedBehaviour) {
  run("ads fill all on\nads delay 0\nframes 1");
  poison();
  // The menu: every reward once, the garage's pages and its unlock.
  run(std::string("scene MainMenu\nseconds 1.6\nclick UgradeButton\n") + kWatchVideo +
      "click NextCar\nclick UnlockButton\n" + kWatchVideo + "click NextCar\nclick UnlockButton\n" + kWatchVideo +
      "click PreviousCar\nclick PreviousCar\n"
      "click openGaragePanel\nclick nextVehicle\nclick unlockCarButton\nclick prevVehicle\nclick closeGaragePanel\n"
      "click SelectButton\nseconds 3\nclick unlockLevelButton\n" + kWatchVideo + "click Increment\nclick LevelButton0");
  // Any value of "DoNotShowAds" switches the ads off for good; otherwise the videos were watched and paid.
  const auto& shown = app.engine().system<engine::SimulatedAdNetworks>()->shown();
  const auto videos = std::count_if(shown.begin(), shown.end(), [](const auto& ad) { return ad.kind == "rewardedVideo"; });
  EXPECT_GE(videos, GetParam().key == "DoNotShowAds" ? 0 : 2) << text(GetParam());
  // The menu chose the level and car; the stored value is put back for the level to read.
  poison();
  run("click playGame\nseconds 2.1\nclick skipCutScene\npress gasPedal\nseconds 4.5\nrelease gasPedal");
  const int scoreBefore = GetParam().key == "score" ? std::stoi(GetParam().value) : 0;
  EXPECT_GE(engine::prefs().getInt("score"), scoreBefore) << text(GetParam()) << ": the score never wraps";
  poison();
  teleportInto<RespawnCar>();
  run("seconds 1");
  teleportInto<carCollisionDetection>();
  run("seconds 2.5\nclick NextButton\nseconds 2.2\nclick pauseButton\nclick homeButton\nseconds 3.2");

  const auto& errors = app.engine().log().errors();
  EXPECT_TRUE(errors.empty()) << text(GetParam()) << ": " << errors.front();
}

INSTANTIATE_TEST_SUITE_P(EveryKey, StoredValueExtremes, ::testing::ValuesIn(extremes()), [](const auto& info) {
  return info.param.key + "_" + std::to_string(info.index);
});

}  // namespace
}  // namespace game
