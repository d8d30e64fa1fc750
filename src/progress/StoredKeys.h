#pragma once
// Every key the game keeps in the preference store, in one table: its name (spelled
// as players' save files have it, "accerelation" included), its type, and the value
// a first run writes for it. Everything that reads or writes a stored key names it
// through this table, so each key is spelled once.
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/PrefStore.h"

namespace game {

struct StoredKey {
  std::string name;
  engine::PrefType type;
  // Written when the progress store wakes and the key is absent; never replaces a
  // stored value. Empty for the keys only play writes.
  std::optional<engine::PrefValue> firstRun;
  // A key that is never tested on its own: it is written together with this one
  // (each car's top speed comes with its acceleration).
  const StoredKey* writtenWith = nullptr;
};

namespace keys {
using engine::PrefType;

inline const StoredKey selectedCar{"selectedCar", PrefType::Int, 0};
inline const StoredKey selectedLevel{"selectedLevel", PrefType::Int, 0};
inline const StoredKey unlockedCars{"unlockedCars", PrefType::String, std::string("0")};
inline const StoredKey unlockedLevels{"unlockedLevels", PrefType::Int, 0};
inline const StoredKey unlockedLevelsVideo{"unlocked_levels_video", PrefType::Int, 0};
inline const StoredKey carUnlockVideo{"car_unlock_video", PrefType::Int, 0};
inline const StoredKey carUnlockVideo1{"car_unlock_video1", PrefType::Int, 0};
inline const StoredKey checkPointX{"checkPointX", PrefType::Float, std::nullopt};
inline const StoredKey checkPointY{"checkPointY", PrefType::Float, std::nullopt};
inline const StoredKey checkPointZ{"checkPointZ", PrefType::Float, std::nullopt};
inline const StoredKey accerelation{"accerelation", PrefType::Float, 0.1f};
inline const StoredKey speed{"speed", PrefType::Float, 0.15f, &accerelation};
inline const StoredKey accerelation1{"accerelation1", PrefType::Float, 0.2f};
inline const StoredKey speed1{"speed1", PrefType::Float, 0.25f, &accerelation1};
inline const StoredKey accerelation2{"accerelation2", PrefType::Float, 0.3f};
inline const StoredKey speed2{"speed2", PrefType::Float, 0.35f, &accerelation2};
inline const StoredKey music{"music", PrefType::Float, 1.0f};
inline const StoredKey sfx{"sfx", PrefType::Float, 1.0f};
inline const StoredKey score{"score", PrefType::Int, 0};
inline const StoredKey playerX{"playerX", PrefType::Float, std::nullopt};
inline const StoredKey playerY{"playerY", PrefType::Float, std::nullopt};
inline const StoredKey playerZ{"playerZ", PrefType::Float, std::nullopt};
// The car driven in a level; independent of "selectedCar".
inline const StoredKey mySelectedCar{"MySelectedCar", PrefType::Int, std::nullopt};
inline const StoredKey car1Videos{"Car1", PrefType::Int, std::nullopt};
inline const StoredKey car2Videos{"Car2", PrefType::Int, std::nullopt};
// Set once a level-unlock reward has been granted.
inline const StoredKey level30{"Level30", PrefType::Int, std::nullopt};
// Ads switched off for good: only its presence counts.
inline const StoredKey doNotShowAds{"DoNotShowAds", PrefType::Int, std::nullopt};

// The order in which a first run writes its defaults.
inline const std::vector<const StoredKey*> firstRunOrder{
    &selectedCar, &selectedLevel, &unlockedCars, &unlockedLevels, &unlockedLevelsVideo, &music,      &sfx,
    &accerelation, &accerelation1, &accerelation2, &carUnlockVideo, &carUnlockVideo1, &score};

// Every key, for tools that list or check them all.
inline const std::vector<const StoredKey*> all{
    &selectedCar,   &selectedLevel, &unlockedCars, &unlockedLevels, &unlockedLevelsVideo, &carUnlockVideo,
    &carUnlockVideo1, &checkPointX, &checkPointY,  &checkPointZ,    &accerelation,        &speed,
    &accerelation1, &speed1,        &accerelation2, &speed2,        &music,               &sfx,
    &score,         &playerX,       &playerY,      &playerZ,        &mySelectedCar,       &car1Videos,
    &car2Videos,    &level30,       &doNotShowAds};
}  // namespace keys

}  // namespace game
