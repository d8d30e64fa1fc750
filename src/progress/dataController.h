#pragma once
// The progress store: typed accessors over the preference store, one stored key
// per value. It keeps no copy of anything: every read and write goes to the store.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

class dataController : public engine::Component {
 public:
  static inline const std::string SELECTED_CAR = "selectedCar";
  static inline const std::string SELECTED_LEVEL = "selectedLevel";
  static inline const std::string UNLOCKED_CAR = "unlockedCars";
  static inline const std::string UNLOCKED_LEVELS = "unlockedLevels";
  static inline const std::string UNLOCKED_LEVELS_VIDEO = "unlocked_levels_video";
  static inline const std::string CAR_UNLOCK_VIDEO = "car_unlock_video";
  static inline const std::string CAR_UNLOCK_VIDEO1 = "car_unlock_video1";
  static inline const std::string CHECKPOINT_X = "checkPointX";
  static inline const std::string CHECKPOINT_Y = "checkPointY";
  static inline const std::string CHECKPOINT_Z = "checkPointZ";
  static inline const std::string ACCERELATION = "accerelation";
  static inline const std::string SPEED = "speed";
  static inline const std::string ACCERELATION1 = "accerelation1";
  static inline const std::string SPEED1 = "speed1";
  static inline const std::string ACCERELATION2 = "accerelation2";
  static inline const std::string SPEED2 = "speed2";
  static inline const std::string MUSIC = "music";
  static inline const std::string SFX = "sfx";
  static inline const std::string SCORE = "score";
  static inline const std::string PLAYER_X = "playerX";
  static inline const std::string PLAYER_Y = "playerY";
  static inline const std::string PLAYER_Z = "playerZ";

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

}  // namespace game
