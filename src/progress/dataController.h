#pragma once
// The progress store: typed accessors over the preference store, one stored key
// per value. It keeps no copy of anything: every read and write goes to the store.
#include <limits>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "progress/StoredKeys.h"

namespace game {

class dataController : public engine::Component {
 public:
  // The key names, from the one table of stored keys.
  static inline const std::string SELECTED_CAR = keys::selectedCar.name;
  static inline const std::string SELECTED_LEVEL = keys::selectedLevel.name;
  static inline const std::string UNLOCKED_CAR = keys::unlockedCars.name;
  static inline const std::string UNLOCKED_LEVELS = keys::unlockedLevels.name;
  static inline const std::string UNLOCKED_LEVELS_VIDEO = keys::unlockedLevelsVideo.name;
  static inline const std::string CAR_UNLOCK_VIDEO = keys::carUnlockVideo.name;
  static inline const std::string CAR_UNLOCK_VIDEO1 = keys::carUnlockVideo1.name;
  static inline const std::string CHECKPOINT_X = keys::checkPointX.name;
  static inline const std::string CHECKPOINT_Y = keys::checkPointY.name;
  static inline const std::string CHECKPOINT_Z = keys::checkPointZ.name;
  static inline const std::string ACCERELATION = keys::accerelation.name;
  static inline const std::string SPEED = keys::speed.name;
  static inline const std::string ACCERELATION1 = keys::accerelation1.name;
  static inline const std::string SPEED1 = keys::speed1.name;
  static inline const std::string ACCERELATION2 = keys::accerelation2.name;
  static inline const std::string SPEED2 = keys::speed2.name;
  static inline const std::string MUSIC = keys::music.name;
  static inline const std::string SFX = keys::sfx.name;
  static inline const std::string SCORE = keys::score.name;
  static inline const std::string PLAYER_X = keys::playerX.name;
  static inline const std::string PLAYER_Y = keys::playerY.name;
  static inline const std::string PLAYER_Z = keys::playerZ.name;

  static inline engine::StaticHandle<dataController> instance;

  void awake() override;

  int getSelectedCar() const;
  void setSelectedCar(int id);
  int getSelectedLevel() const;
  void setSelectedLevel(int id);
  std::string getUnlockedCars() const;
  void setUnlockedCars(const std::string& id);
  int getUnlockedLevels() const;
  void setUnlockedLevels(int id);
  int getUnlockedLevelsVideo() const;
  void setUnlockedLevelsVideo(int id);
  int getUnlockCarVideo() const;
  void setUnlockCarVideo(int value);
  int getUnlockCarVideo1() const;
  void setUnlockCarVideo1(int value);
  float getCheckPointX() const;
  float getCheckPointY() const;
  float getCheckPointZ() const;
  void setCheckPointX(float id);
  void setCheckPointY(float id);
  void setCheckPointZ(float id);
  float getAccerelation() const;
  float getSpeed() const;
  void setAccerelationAndTopspeed(float acc, float speed);
  float getAccerelation1() const;
  float getSpeed1() const;
  void setAccerelationAndTopspeed1(float acc, float speed);
  float getAccerelation2() const;
  float getSpeed2() const;
  void setAccerelationAndTopspeed2(float acc, float speed);
  float getMusicValue() const;
  void setMusicValue(float value);
  float getSfxValue() const;
  void setSfxValue(float value);
  int getScore() const;
  void setScore(int id);
  float getPlayerX() const;
  float getPlayerY() const;
  float getPlayerZ() const;
  void setPlayerX(float id);
  void setPlayerY(float id);
  void setPlayerZ(float id);
  void setAllCheckPoints();
};

// A hand-edited or damaged preference file can hold values no play could have
// stored (unlockedLevels = -5 locks every level, MySelectedCar = 7 drives no car).
// Play reads such a value as the key's default; the stored value stays as it is
// until the game's own writers replace it.
inline constexpr int kPlayableLevels = 30;
inline constexpr int kPlayableCars = 3;
inline int playableLevel(int stored) { return stored >= 0 && stored < kPlayableLevels ? stored : 0; }
inline int playableCar(int stored) { return stored >= 0 && stored < kPlayableCars ? stored : 0; }
// Only a negative count is unplayable; past the last level, the readers cap it themselves.
inline int playableUnlockedLevels(int stored) { return stored >= 0 ? stored : 0; }
// The score and the reward counters stop at the largest int instead of wrapping
// round to a negative number.
inline int raisedCount(int count, int step) {
  return count > std::numeric_limits<int>::max() - step ? std::numeric_limits<int>::max() : count + step;
}

}  // namespace game
