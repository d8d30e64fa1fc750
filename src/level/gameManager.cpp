/*
 * Runs a level from its start to the scene change that ends it. start() reads the chosen level and
 * car, switches both on, and then either schedules the cut scene or goes straight to
 * enableScene(), which hands over the controls. From then on update() moves the progress bar and
 * shows the pedals and steering according to enableControls, the flag that the cut scene, pausing
 * and resuming also set. Leaving goes through routines that show a loading cover, wait in real
 * time and load a scene.
 */
#include "level/gameManager.h"

#include <algorithm>

#include "audio/soundManager.h"
#include "level/LevelAdCalls.h"
#include "level/LevelText.h"
#include "level/Respawn.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/fx/Animator.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/DriveCamera.h"
#include "progress/dataController.h"

namespace game {

using engine::Debug;
using engine::GameObject;
using engine::Time;
using engine::Vec3;
using levelAds::FacadeCall;
using levelAds::ServiceCall;

namespace {

constexpr int kLastLevel = 29;
// Levels 1, 5 and 10 (indices 0, 4 and 9) open with the fly-over.
constexpr unsigned kCutSceneLevels = 0x211;
constexpr double kCutSceneStartDelay = 0.03;
constexpr double kCutSceneLength = 9.0;
constexpr float kCutSceneEnd = 9.0f;  // normalised time: nine clip lengths in
constexpr double kLeaveWait = 2.0;    // real seconds the loading cover shows before a scene change
constexpr double kRespawnHold = 0.3;  // game seconds the car is held after a respawn
// The bar reads this much at the start line, and is full this far before the finish.
constexpr float kProgressHeadStart = 30;
const Vec3 kHelicopterPosition{307.04f, 56.65f, -48.52f};
constexpr float kHelicopterTurn = -99.22601f;
const Vec3 kRespawnEuler{0, 0.9f, 0};

engine::PrefStore& store() { return engine::prefs(); }

// Gives null for a null object or too few children, so lookups can be chained and the result
// passed to setActive() unchecked.
GameObject* childOf(GameObject* object, int index) {
  if (!object || object->transform().childCount() <= index) return nullptr;
  return &object->transform().child(index).gameObject();
}

void setActive(GameObject* object, bool active) {
  if (object) object->setActive(active);
}

void setCameraMode(int mode) {
  if (engine::DriveCamera::instance) engine::DriveCamera::instance->cameraMode = mode;
}

}  // namespace

// Each set bit of the mask is a level index. For level 4 the shift leaves 0x21, whose low bit is
// set; for level 5 it leaves 0x10, whose low bit is clear. The range check also keeps the shift
// count valid.
bool gameManager::playsCutScene(int level) { return level >= 0 && level <= 9 && ((kCutSceneLevels >> level) & 1u) != 0; }

void gameManager::awake() {
  instance = this;
  Time::setTimeScale(1);
}

void gameManager::start() {
  if (dataController::instance) selectedLevel = playableLevel(dataController::instance->getSelectedLevel());
  const int car = playableCar(store().getInt(keys::mySelectedCar.name));

  // The course has to be active before findCourseEnds() runs, since that looks for active tagged
  // objects. A missing course is reported and the rest of the setup still goes on.
  if (selectedLevel >= 0 && selectedLevel < static_cast<int>(levels.size()) && levels[selectedLevel]) {
    levels[selectedLevel]->setActive(true);
  } else {
    reportMissing("'levels' has no course for level index " + std::to_string(selectedLevel));
  }
  if (levelNbrText) levelNbrText->text = "LEVEL " + std::to_string(selectedLevel + 1);
  // The other cars are switched off as well, so just the chosen one is left active.
  for (size_t i = 0; i < carsTimeline.size(); ++i) {
    if (carsTimeline[i]) carsTimeline[i]->setActive(static_cast<int>(i) == car);
  }
  // Read straight from the stored key: the same value the progress store would give, with or without it.
  if (scoreText) scoreText->text = levelText::score(store().getInt(dataController::SCORE));
  setCameraMode(engine::DriveCamera::ThirdPerson);
  // The stuck-car watch outlives the level: a car that started in the last level
  // must not count as started, and stuck, on this start line.
  engine::DashboardDisplay::carStarts = false;
  engine::DashboardDisplay::time = 0.0f;
  Time::setTimeScale(1);
  adCallBackInstance = levelAds::sceneFacade();
  levelAds::call(adCallBackInstance, FacadeCall::HideBanner);
  levelAds::call(adCallBackInstance, FacadeCall::HideLargeBanner);
  if (GameUI) GameUI->setActive(true);
  if (soundManager::instance) soundManager::instance->gameResumed();

  if (playsCutScene(selectedLevel)) {
    setCut(kRig, true);
    invoke("PlaycutScene", [this] { PlaycutScene(); }, kCutSceneStartDelay);
  } else {
    enableScene();
  }

  // With a cut scene, enableScene() has not run yet, so the ends and the length are found here for
  // the bar to work during the fly-over. Without one this repeats the search, and the listed car
  // then replaces the one found by tag.
  findCourseEnds();
  if (car >= 0 && car < static_cast<int>(carsTimeline.size()) && carsTimeline[car]) {
    player = carsTimeline[car].get();
  } else {
    player.reset();
    reportMissing("'carsTimeline' has no car for car index " + std::to_string(car));
  }
  measureCourse();

  if (dataController::instance) {
    // Showing the stored volumes is not a change of them: no slider tick, no store write.
    if (musicSlider) musicSlider->setValueWithoutNotify(dataController::instance->getMusicValue());
    if (sfxSlider) sfxSlider->setValueWithoutNotify(dataController::instance->getSfxValue());
  }
  // The level is sent counted from one and the car by its index from zero: the first of each gives
  // M1L1 and Cars0.
  levelAds::levelStartEvent("M1L" + std::to_string(selectedLevel + 1));
  levelAds::customEvent("Cars" + std::to_string(car));
}

void gameManager::update() {
  if (target && player && slider) {
    // This is the straight-line distance, not the distance along the road. On a course 500 long
    // the bar reads 30 at the start, 330 with 200 to go, and is full with 30 left.
    const float toFinish = engine::distance(target->transform().position(), player->transform().position());
    slider->setValue(maxValue - toFinish + kProgressHeadStart);
  }
  // Applied every frame, so the flag decides whether these two show; switching them directly lasts
  // only until the next update.
  setCut(kPedals, enableControls);
  setCut(kSteering, enableControls);
  if (soundManager::instance && dataController::instance) {
    soundManager& sounds = *soundManager::instance;
    // The crash sounds take the stored effects volume every frame, so a moved slider reaches them
    // without a call of its own.
    if (sounds.crashSound) sounds.crashSound->volume = dataController::instance->getSfxValue();
    if (sounds.crashSound1) sounds.crashSound1->volume = dataController::instance->getSfxValue();
  }
}

// ------------------------------------------------------------------ cut scene

void gameManager::PlaycutScene() {
  // Swaps the driving view for the cut-scene one: the rig, its prop, the letterbox and the skip
  // button come on, and the driving objects go off until enableScene() turns them back on.
  GameObject* rig = cut(kRig);
  GameObject* dolly = childOf(rig, 1);
  setActive(dolly, true);
  setActive(childOf(dolly, 0), true);
  GameObject* prop = cut(kProp);
  if (auto* renderer = prop ? prop->getComponent<engine::MeshRenderer>() : nullptr) renderer->setEnabled(true);
  setCut(kCutSceneView, true);
  if (auto* animator = rig ? rig->getComponent<engine::Animator>() : nullptr) animator->setEnabled(true);
  setActive(dolly, true);
  setCut(kLetterbox, true);
  // This also holds the run clock: RunTimer does not count the car as moving off while the
  // controls are disabled.
  enableControls = false;
  setCut(kCutSceneView, true);
  for (int index : {kDashboard, kStartHint, kCinematicRig, kDriveCamera, kPedals, kSteering}) setCut(index, false);
  if (auto* collider = prop ? prop->getComponent<engine::MeshCollider>() : nullptr) collider->setEnabled(true);
  setCut(kSkipButton, true);
  // The animator was enabled above; the clip is played from time 0 so the fly-over begins at its
  // first frame.
  if (auto* animator = rig ? rig->getComponent<engine::Animator>() : nullptr) animator->play("cutScene", -1, 0);
  if (prop) prop->transform().setPosition(Vec3::zero());
  if (GameObject* helicopter = childOf(rig, 0)) {
    helicopter->transform().setPosition(kHelicopterPosition);
    // The position is absolute, but this turn is added to the rotation the helicopter already has.
    helicopter->transform().rotate(Vec3::up(), kHelicopterTurn, engine::Space::Self);
  }
  invoke("enableScene", [this] { enableScene(); }, kCutSceneLength);
}

// Reached from start() directly, from the cut scene's timer and from the skip button, so its steps
// set states outright and do not toggle them.
void gameManager::enableScene() {
  setCut(kLetterbox, false);
  enableControls = true;
  setCut(kSkipButton, false);
  setCut(kDashboard, true);
  setCut(kCinematicRig, true);
  setCut(kCutSceneView, false);
  setCut(kDriveCamera, true);
  setCut(kPedals, true);
  setCut(kSteering, true);
  // Levels without a cut scene pass here too, so the rig's animation is brought to the same point
  // in either case.
  if (GameObject* rig = cut(kRig)) {
    if (auto* animator = rig->getComponent<engine::Animator>()) {
      animator->setEnabled(true);
      animator->play("cutScene", -1, kCutSceneEnd);
    }
  }
  findCourseEnds();
  // A failed search clears player, and update() leaves the bar alone while it is empty.
  GameObject* car = engineOf(*this).findWithTag("startPoint");
  player = car;
  if (!car) reportMissing("no active object tagged 'startPoint' (the car) when driving starts");
  measureCourse();
}

void gameManager::skipCutScene() { enableScene(); }

// ------------------------------------------------------------------ in-level menus

void gameManager::pauseButton() {
  // The pause itself is in pauseLevel(), which can be used without the ads that this button adds.
  pauseLevel();
  levelAds::call(adCallBackInstance, FacadeCall::VerivodOzeda_AdmobGame);
  levelAds::call(adCallBackInstance, FacadeCall::LargeBanner);
  levelAds::call(adCallBackInstance, FacadeCall::HideBanner);
}

void gameManager::pauseLevel() {
  if (GameUI) GameUI->setActive(false);
  if (MobileDrag) MobileDrag->setActive(false);
  enableControls = false;
  if (soundManager::instance) {
    playClick(false);
    soundManager::instance->gamePaused();
  }
  // Stops game time, and with it the physics steps and the waits that count game seconds.
  Time::setTimeScale(0);
  if (levelPausePanel) levelPausePanel->setActive(true);
}

void gameManager::ResumeButton() {
  if (GameUI) GameUI->setActive(true);
  if (MobileDrag) MobileDrag->setActive(true);
  enableControls = true;
  if (soundManager::instance) {
    soundManager::instance->gameResumed();
    playClick(false);
  }
  Time::setTimeScale(1);
  if (levelPausePanel) levelPausePanel->setActive(false);
  levelAds::call(adCallBackInstance, FacadeCall::HideLargeBanner);
  levelAds::call(adCallBackInstance, FacadeCall::HideBanner);
}

void gameManager::homeButton() { startRoutine(waitforhome()); }
void gameManager::RestartButton() { startRoutine(WaitForRestart()); }
void gameManager::NextButton() { startRoutine(waitforNext()); }

engine::Routine gameManager::waitforhome() {
  if (LoadingScreen) LoadingScreen->setActive(true);
  levelAds::call(ServiceCall::Show_LargeBanner);
  levelAds::call(ServiceCall::Show_Admob_InterstitialGame);
  // A paused level has a time scale of 0, at which a wait in game time would not end, so leaving
  // counts real seconds.
  co_await engine::waitForSecondsRealtime(kLeaveWait);
  levelAds::call(ServiceCall::Hide_LargeBanner);
  if (soundManager::instance) playClick(false);
  // The menu opens on the furthest unlocked level, whatever level was played.
  const int unlocked = store().getInt(dataController::UNLOCKED_LEVELS);
  // The selection is an index, so it is capped at 29: a result of 30 is stored as 29.
  store().setInt(dataController::SELECTED_LEVEL, std::min(playableUnlockedLevels(unlocked), kLastLevel));
  levelAds::call(adCallBackInstance, FacadeCall::HideLargeBanner);
  engineOf(*this).loadScene("MainMenu");
  // The time scale belongs to the engine and not to the scene, so a level left while paused would
  // otherwise take its 0 into the menu.
  Time::setTimeScale(1);
}

// The next level starts from its beginning: no checkpoint reached.
void gameManager::clearCheckpoint() {
  if (!dataController::instance) return;
  // RespawnCar() takes an x of exactly 0 to mean that no checkpoint was reached, so x is the
  // coordinate that decides; y and z are cleared along with it.
  dataController::instance->setPlayerX(0.0f);
  dataController::instance->setPlayerY(0.0f);
  dataController::instance->setPlayerZ(0.0f);
}

engine::Routine gameManager::WaitForRestart() {
  if (LoadingScreen) LoadingScreen->setActive(true);
  levelAds::call(ServiceCall::Show_LargeBanner);
  levelAds::call(ServiceCall::Show_Admob_InterstitialMain);
  co_await engine::waitForSecondsRealtime(kLeaveWait);
  levelAds::call(ServiceCall::Hide_LargeBanner);
  // A restart forgets the checkpoint, unlike RespawnCar(), which goes back to it.
  clearCheckpoint();
  if (soundManager::instance) playClick(false);
  // The new level sets the time scale back to 1 when it wakes.
  engineOf(*this).loadScene("Game");
}

engine::Routine gameManager::waitforNext() {
  if (LoadingScreen) LoadingScreen->setActive(true);
  levelAds::call(ServiceCall::Show_LargeBanner);
  co_await engine::waitForSecondsRealtime(kLeaveWait);
  levelAds::call(ServiceCall::Hide_LargeBanner);
  clearCheckpoint();
  if (soundManager::instance) playClick(true);
  if (!dataController::instance) co_return;
  const int selected = playableLevel(dataController::instance->getSelectedLevel());
  Debug::log("Selected level" + std::to_string(selected));
  // Index 29 is the last level: after it the selection stays at 29 and the menu opens. After index
  // 28, the game scene loads again with 29 selected.
  if (selected >= kLastLevel) {
    dataController::instance->setSelectedLevel(kLastLevel);
    levelAds::call(adCallBackInstance, FacadeCall::HideLargeBanner);
    engineOf(*this).loadScene("MainMenu");
  } else {
    // The load takes effect after this frame, so the new level reads the raised index.
    engineOf(*this).loadScene("Game");
    dataController::instance->setSelectedLevel(selected + 1);
  }
}

void gameManager::setMusic() {
  // The slider's value is stored before the sound manager is told, because setMusic() is handed no
  // value of its own.
  if (dataController::instance && musicSlider) dataController::instance->setMusicValue(musicSlider->value());
  if (soundManager::instance) {
    if (soundManager::instance->sliderSound) soundManager::instance->sliderSound->play();
    soundManager::instance->setMusic();
  }
}

void gameManager::setSfx() {
  // Stored first for the same reason as in setMusic().
  if (dataController::instance && sfxSlider) dataController::instance->setSfxValue(sfxSlider->value());
  if (soundManager::instance) {
    if (soundManager::instance->sliderSound) soundManager::instance->sliderSound->play();
    soundManager::instance->setSfx();
  }
}

// ------------------------------------------------------------------ respawn

void gameManager::RespawnCar() {
  const float x = store().getFloat(dataController::PLAYER_X);
  Debug::log("PLAYER_POSITION: " + levelText::number(x));
  // No checkpoint reached yet: the level starts over.
  if (x == 0.0f) {
    engineOf(*this).loadScene("Game");
    return;
  }
  // Resets the stuck-car watch as start() does, so the time before the respawn does not count
  // against the car.
  engine::DashboardDisplay::carStarts = false;
  engine::DashboardDisplay::time = 0.0f;
  Time::setTimeScale(1);

  // The car is the one the checkpoint follows, not this class's own player. Without a checkpoint
  // or a Rigidbody the respawn is reported and nothing is moved.
  GameObject* car = Respawn::instance ? Respawn::instance->player.get() : nullptr;
  auto* body = car ? car->getComponent<engine::Rigidbody>() : nullptr;
  if (!body) {
    reportMissing("respawn needs a checkpoint that follows a car with a Rigidbody");
    return;
  }
  // Frozen before it is moved, and held until removeKinematics() lets it go 0.3 game seconds
  // later. That wait needs game time to be running, which is why the time scale is set to 1 above.
  body->constraints = engine::RigidbodyConstraints::FreezeAll;
  car->transform().setPosition({x, store().getFloat(dataController::PLAYER_Y), store().getFloat(dataController::PLAYER_Z)});
  // The stored checkpoint has a position but no heading, so the car faces the same fixed way after
  // any respawn.
  car->transform().setRotation(engine::Quat::euler(kRespawnEuler));
  startRoutine(removeKinematics());
  Debug::log("RESPAWNNNN_P: " + levelText::position(car->transform().position()));
}

engine::Routine gameManager::removeKinematics() {
  co_await engine::waitForSeconds(kRespawnHold);
  // Looked up again because the checkpoint or the car may have gone during the wait.
  GameObject* car = Respawn::instance ? Respawn::instance->player.get() : nullptr;
  if (auto* body = car ? car->getComponent<engine::Rigidbody>() : nullptr) {
    // Lifts every constraint, including any the body had before the respawn.
    body->constraints = engine::RigidbodyConstraints::None;
  }
}

// ------------------------------------------------------------------ helpers

GameObject* gameManager::cut(int index) {
  // An index out of range and an empty slot are treated alike: reported, then answered with null,
  // which the callers accept. A scene that lacks one of these objects therefore still plays.
  if (index >= 0 && index < static_cast<int>(cutscene.size()) && cutscene[index]) return cutscene[index].get();
  reportMissing("'cutscene' has no object at index " + std::to_string(index));
  return nullptr;
}

void gameManager::setCut(int index, bool active) { setActive(cut(index), active); }

void gameManager::findCourseEnds() {
  // Both ends are replaced on each call, so a failed search clears the old one and does not leave
  // the bar measuring to it.
  const engine::Engine& e = engineOf(*this);
  target = e.findWithTag("endPoint");
  mapStarting = e.findWithTag("mapStarting");
  if (!target) reportMissing("no active object tagged 'endPoint' (the finish) in the level");
  if (!mapStarting) reportMissing("no active object tagged 'mapStarting' (the start) in the level");
}

void gameManager::measureCourse() {
  // With either end missing, the earlier length and slider range stay as they are.
  if (!target || !mapStarting) return;
  maxValue = engine::distance(target->transform().position(), mapStarting->transform().position());
  if (slider) {
    slider->setMaxValue(maxValue);
    slider->setMinValue(0);
  }
}

void gameManager::reportMissing(const std::string& what) {
  // update() asks for the pedals and steering every frame, so without this list one missing object
  // would fill the log. Messages are compared as whole text, so each missing index is still
  // reported once.
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  Debug::logError("gameManager: " + what);
}

void gameManager::playClick(bool forward) {
  // Needs a live soundManager: it is dereferenced unchecked, and the callers test for it first. A
  // click sound that is not set is skipped.
  soundManager& sounds = *soundManager::instance;
  if (auto& click = forward ? sounds.forwardClick : sounds.backClick) click->play();
}

void gameManager::describe(engine::Json& out) const {
  out["enableControls"] = enableControls;
  out["selectedLevel"] = selectedLevel;
  out["maxValue"] = maxValue;
}

}  // namespace game
