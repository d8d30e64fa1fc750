/*
 * Checks the store that keeps the player's progress in the engine's preferences under fixed string
 * keys. A test may first put values into the preferences, then wakes a store, which fills in
 * missing defaults, and compares its accessors with the raw keys. Values meant to be found at
 * start-up therefore have to be written before wake(). The keys are spelled out literally, odd
 * spellings included, because values saved under a changed key would no longer be found.
 */
#include <gtest/gtest.h>

#include <set>

#include "progress/dataController.h"
#include "support/EngineFixture.h"

namespace {

using game::dataController;

class ProgressStoreTest : public testing_support::EngineTest {
 protected:
  // Adding the component wakes the store at once, so its defaults are already written when this
  // returns and no frame is needed.
  dataController& wake(const std::string& name = "store") {
    return object(name).addComponent<dataController>();
  }
  std::set<std::string> storedKeys() {
    std::set<std::string> keys;
    for (auto& e : prefs().entries()) keys.insert(e.key);
    return keys;
  }
};

TEST_F(ProgressStoreTest, FirstRunWritesExactlyTheDefaults) {
  wake();
  // Comparing whole sets also catches a key too many, not just a missing one.
  EXPECT_EQ(storedKeys(), (std::set<std::string>{"selectedCar", "selectedLevel", "unlockedCars", "unlockedLevels",
                                                 "unlocked_levels_video", "music", "sfx", "accerelation", "speed",
                                                 "accerelation1", "speed1", "accerelation2", "speed2",
                                                 "car_unlock_video", "car_unlock_video1", "score"}));
  EXPECT_EQ(prefs().getString("unlockedCars"), "0");
  EXPECT_EQ(prefs().getInt("unlockedCars"), 0) << "stored as a string, not an integer";
  struct FloatCase {
    const char* key;
    float value;
  };
  for (auto c : {FloatCase{"music", 1.0f}, FloatCase{"sfx", 1.0f}, FloatCase{"accerelation", 0.1f},
                 FloatCase{"speed", 0.15f}, FloatCase{"accerelation1", 0.2f}, FloatCase{"speed1", 0.25f},
                 FloatCase{"accerelation2", 0.3f}, FloatCase{"speed2", 0.35f}}) {
    EXPECT_EQ(prefs().getFloat(c.key), c.value) << c.key;
  }
  for (const char* absent : {"playerX", "playerY", "playerZ", "MySelectedCar", "Car1", "Car2", "Level30", "DoNotShowAds",
                             "checkPointX"}) {
    EXPECT_FALSE(prefs().hasKey(absent)) << absent;
  }
  // Reading a position that was never stored gives 0, so no default has to be written for it.
  EXPECT_EQ(dataController::instance->getPlayerX(), 0.0f);
}

TEST_F(ProgressStoreTest, StoredValuesAreNeverReplacedAndOnlyTheAccelerationKeyIsTested) {
  // Zero is a real choice here. A store that tested the value instead of the presence of the key
  // would turn the music back on at 1.
  prefs().setFloat("music", 0.0f);
  prefs().setFloat("accerelation", 0.7f);  // its speed key missing
  prefs().setInt("score", 12345);
  auto& store = wake();
  EXPECT_EQ(store.getMusicValue(), 0.0f);
  EXPECT_EQ(store.getAccerelation(), 0.7f);
  // The acceleration key stands for the pair. As it is present, the speed default of 0.15 is not
  // written and the speed reads 0.
  EXPECT_FALSE(prefs().hasKey("speed"));
  EXPECT_EQ(store.getSpeed(), 0.0f);
  EXPECT_EQ(store.getScore(), 12345);
}

TEST_F(ProgressStoreTest, SecondStoreTakesOverWithTheSameValuesAndBothSurviveLoads) {
  engine().registerScene("Other", [](engine::Engine&) {});
  auto& first = wake("first");
  first.setScore(40);
  auto& second = wake("second");
  // The store that woke last becomes the instance. The score of 40 needs no handing over because
  // both stores read the same preferences.
  EXPECT_EQ(dataController::instance.get(), &second);
  EXPECT_EQ(dataController::instance->getScore(), 40);
  engine().loadScene("Other");
  frames(1);
  EXPECT_TRUE(engine::Handle<dataController>(first).present());
  EXPECT_TRUE(dataController::instance.present());
}

TEST_F(ProgressStoreTest, AccessorsStoreOutOfRangeValuesUnchangedInTheirOwnKeys) {
  auto& store = wake();
  // Nothing is clamped on the way in or out: 45, 1.5 and -2 are stored as given, so code that uses
  // these values has to check the range itself.
  store.setSelectedLevel(45);
  store.setAccerelationAndTopspeed2(1.5f, -2.0f);
  store.setPlayerX(144.5f);
  EXPECT_EQ(prefs().getInt("selectedLevel"), 45);
  EXPECT_EQ(prefs().getFloat("accerelation2"), 1.5f);
  EXPECT_EQ(prefs().getFloat("speed2"), -2.0f);
  EXPECT_EQ(prefs().getFloat("playerX"), 144.5f);
}

TEST_F(ProgressStoreTest, CheckpointDefaultsOnlyFillAbsentKeys) {
  auto& store = wake();
  // Each checkpoint coordinate is tested by its own key, unlike the acceleration and speed pair. Y
  // keeps its 9 while X and Z get their defaults.
  store.setCheckPointY(9.0f);
  store.setAllCheckPoints();
  EXPECT_EQ(store.getCheckPointX(), 144.35f);
  EXPECT_EQ(store.getCheckPointY(), 9.0f);
  EXPECT_EQ(store.getCheckPointZ(), -390.56f);
}

}  // namespace
