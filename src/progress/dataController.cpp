/*
 * Seeds the preference store with first-run values, then passes each progress value straight
 * through under its own key. awake() comes first: the getters give the store no fallback of their
 * own, so a key it has not seeded reads as whatever the store returns for an absent one. Values go
 * in and out unchecked; the range rules are in the header's playable helpers, which readers apply
 * themselves. Apart from the static instance, the store is the only shared state, so code that
 * reads a key directly sees the same values as callers of these methods.
 */
#include "progress/dataController.h"

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace game {

using engine::prefs;

namespace {
// Writes the key's first-run value with the setter that matches the type held in it. The key must
// have a first-run value, because firstRun is dereferenced without a test.
void writeFirstRunValue(const StoredKey& key) {
  std::visit([&](const auto& value) {
    using T = std::decay_t<decltype(value)>;
    // The type match is exact and done at compile time: an int goes to setInt, a float to
    // setFloat, and whatever else the variant can hold must be accepted by setString. A new
    // numeric type needs its own branch here.
    if constexpr (std::is_same_v<T, int>) prefs().setInt(key.name, value);
    else if constexpr (std::is_same_v<T, float>) prefs().setFloat(key.name, value);
    else prefs().setString(key.name, value);
  }, *key.firstRun);
}
}  // namespace

void dataController::awake() {
  instance = this;
  auto& store = prefs();
  // Defaults for a first run; a stored value is never replaced, whatever it is.
  for (const StoredKey* key : keys::firstRunOrder) {
    // Presence decides, not the value, so a stored 0 or an empty string counts as set and survives
    // every later start.
    if (store.hasKey(key->name)) continue;
    writeFirstRunValue(*key);
    for (const StoredKey* companion : keys::all) {
      // A companion is written along with the key it is tied to. The test for presence is made on
      // that leading key alone, so once it is stored its companions are left alone too.
      if (companion->writtenWith == key) writeFirstRunValue(*companion);
    }
  }
  // Keeps this object, and so the instance handle, alive when another scene is loaded.
  gameObject().engine().dontDestroyOnLoad(gameObject());
}

// Returns the raw stored number. A stored 7 comes back as 7, and it is playableCar(7) in the
// header that turns it into car 0.
int dataController::getSelectedCar() const { return prefs().getInt(SELECTED_CAR); }
void dataController::setSelectedCar(int id) { prefs().setInt(SELECTED_CAR, id); }
int dataController::getSelectedLevel() const { return prefs().getInt(SELECTED_LEVEL); }
void dataController::setSelectedLevel(int id) { prefs().setInt(SELECTED_LEVEL, id); }
// The unlocked cars are one string, unlike the levels, which are a single int; its format is left
// to the callers.
std::string dataController::getUnlockedCars() const { return prefs().getString(UNLOCKED_CAR); }
void dataController::setUnlockedCars(const std::string& id) { prefs().setString(UNLOCKED_CAR, id); }
int dataController::getUnlockedLevels() const { return prefs().getInt(UNLOCKED_LEVELS); }
void dataController::setUnlockedLevels(int id) { prefs().setInt(UNLOCKED_LEVELS, id); }
int dataController::getUnlockedLevelsVideo() const { return prefs().getInt(UNLOCKED_LEVELS_VIDEO); }
void dataController::setUnlockedLevelsVideo(int id) { prefs().setInt(UNLOCKED_LEVELS_VIDEO, id); }
int dataController::getUnlockCarVideo() const { return prefs().getInt(CAR_UNLOCK_VIDEO); }
void dataController::setUnlockCarVideo(int value) { prefs().setInt(CAR_UNLOCK_VIDEO, value); }
int dataController::getUnlockCarVideo1() const { return prefs().getInt(CAR_UNLOCK_VIDEO1); }
void dataController::setUnlockCarVideo1(int value) { prefs().setInt(CAR_UNLOCK_VIDEO1, value); }
// Each axis has a key of its own, so a checkpoint is complete only after all three setters have
// run.
float dataController::getCheckPointX() const { return prefs().getFloat(CHECKPOINT_X); }
float dataController::getCheckPointY() const { return prefs().getFloat(CHECKPOINT_Y); }
float dataController::getCheckPointZ() const { return prefs().getFloat(CHECKPOINT_Z); }
void dataController::setCheckPointX(float id) { prefs().setFloat(CHECKPOINT_X, id); }
void dataController::setCheckPointY(float id) { prefs().setFloat(CHECKPOINT_Y, id); }
void dataController::setCheckPointZ(float id) { prefs().setFloat(CHECKPOINT_Z, id); }
float dataController::getAccerelation() const { return prefs().getFloat(ACCERELATION); }
float dataController::getSpeed() const { return prefs().getFloat(SPEED); }
// Saves the two upgrade values of one car together. The plain pair belongs to car 0, and the pairs
// ending in 1 and 2 to cars 1 and 2, the order in which the game scene reads them back.
void dataController::setAccerelationAndTopspeed(float acc, float speed) {
  prefs().setFloat(ACCERELATION, acc);
  prefs().setFloat(SPEED, speed);
}
float dataController::getAccerelation1() const { return prefs().getFloat(ACCERELATION1); }
float dataController::getSpeed1() const { return prefs().getFloat(SPEED1); }
void dataController::setAccerelationAndTopspeed1(float acc, float speed) {
  prefs().setFloat(ACCERELATION1, acc);
  prefs().setFloat(SPEED1, speed);
}
float dataController::getAccerelation2() const { return prefs().getFloat(ACCERELATION2); }
float dataController::getSpeed2() const { return prefs().getFloat(SPEED2); }
void dataController::setAccerelationAndTopspeed2(float acc, float speed) {
  prefs().setFloat(ACCERELATION2, acc);
  prefs().setFloat(SPEED2, speed);
}
float dataController::getMusicValue() const { return prefs().getFloat(MUSIC); }
void dataController::setMusicValue(float value) { prefs().setFloat(MUSIC, value); }
float dataController::getSfxValue() const { return prefs().getFloat(SFX); }
void dataController::setSfxValue(float value) { prefs().setFloat(SFX, value); }
int dataController::getScore() const { return prefs().getInt(SCORE); }
// Stores the number as given. Stopping at the largest int is done by raisedCount before the call,
// not here.
void dataController::setScore(int id) { prefs().setInt(SCORE, id); }
float dataController::getPlayerX() const { return prefs().getFloat(PLAYER_X); }
float dataController::getPlayerY() const { return prefs().getFloat(PLAYER_Y); }
float dataController::getPlayerZ() const { return prefs().getFloat(PLAYER_Z); }
void dataController::setPlayerX(float id) { prefs().setFloat(PLAYER_X, id); }
void dataController::setPlayerY(float id) { prefs().setFloat(PLAYER_Y, id); }
void dataController::setPlayerZ(float id) { prefs().setFloat(PLAYER_Z, id); }

// Fills in only the axes that have no stored value, so it does not move a checkpoint already
// saved. If just X is stored as 10, X stays 10 while Y becomes 1.72 and Z becomes -390.56.
void dataController::setAllCheckPoints() {
  auto& store = prefs();
  if (!store.hasKey(CHECKPOINT_X)) store.setFloat(CHECKPOINT_X, 144.35f);
  if (!store.hasKey(CHECKPOINT_Y)) store.setFloat(CHECKPOINT_Y, 1.72f);
  if (!store.hasKey(CHECKPOINT_Z)) store.setFloat(CHECKPOINT_Z, -390.56f);
}

}  // namespace game
