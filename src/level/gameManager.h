#pragma once
// The level controller: runs one level of the "Game" scene. When the scene
// starts it shows the chosen course and car, fills the level and score texts,
// plays the opening cut scene on levels 1, 5 and 10 and measures the course for
// the progress bar; every frame it moves the bar and keeps the driving controls
// in step with the controls flag. It also carries the handlers of the level's
// buttons and sliders (pause, resume, home, restart, next, volumes) and puts the
// car back at the last checkpoint.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class AdCallBack;

class gameManager : public engine::Component {
 public:
  using Object = engine::Handle<engine::GameObject>;

  // Roles of the cut-scene objects, by index. Index 10 (the scene light) is never touched.
  enum CutScene : int {
    kRig = 0,              // animator with state "cutScene"; child 0 helicopter, child 1 camera dolly
    kCutSceneView = 1,     // the cut-scene camera
    kProp = 2,             // a course prop shown in the cut scene (renderer and collider)
    kDriveCamera = 3,
    kPedals = 4,
    kSteering = 5,
    kDashboard = 6,
    kStartHint = 7,
    kCinematicRig = 8,     // the driving camera's slow-motion rig
    kSkipButton = 9,
    kSceneLight = 10,
    kLetterbox = 11,
    kCutSceneObjects = 12,
  };

  std::vector<Object> cutscene;
  std::vector<Object> carsTimeline;
  Object target;       // the finish: the object tagged "endPoint"
  Object player;       // the car the progress bar follows
  Object mapStarting;  // the course start: the object tagged "mapStarting"
  engine::Handle<engine::Slider> slider;
  float maxValue = 0;
  Object levelCompletePanel;
  Object levelPausePanel;
  std::vector<Object> levels;
  std::vector<std::string> appreciationTextStrings;
  engine::Handle<engine::Text> appreciationText;
  engine::Handle<engine::Text> levelNbrText;
  engine::Handle<engine::Text> scoreText;
  Object GameUI;
  Object MobileDrag;
  bool enableControls = false;
  engine::Handle<engine::Slider> musicSlider;
  engine::Handle<engine::Slider> sfxSlider;
  Object LoadingScreen;
  engine::Handle<AdCallBack> adCallBackInstance;
  int selectedLevel = 0;

  static inline engine::StaticHandle<gameManager> instance;
  // Subscribed by the sound manager; the level's sliders call it directly instead.
  static inline engine::StaticEvent<> OnMusicOnn;
  static inline engine::StaticEvent<> OnSfxOfff;

  void awake() override;
  void start() override;
  void update() override;
  void describe(engine::Json& out) const override;

  // Cut scene: levels 1, 5 and 10 open with a fly-over.
  static bool playsCutScene(int levelIndex);
  void PlaycutScene();
  void enableScene();
  void skipCutScene();

  // In-level menus.
  void pauseButton();
  // The pause itself, without the pause button's ads: for a pause the game makes on its own.
  void pauseLevel();
  void ResumeButton();
  void homeButton();
  void RestartButton();
  void NextButton();
  void setMusic();
  void setSfx();

  // Puts the car back at the last checkpoint, or restarts the level without one.
  void RespawnCar();

  engine::Routine waitforhome();
  engine::Routine WaitForRestart();
  engine::Routine waitforNext();
  engine::Routine removeKinematics();

 private:
  void clearCheckpoint();
  // The cut-scene object at `index`, or nullptr (with one error line) when the scene lacks it.
  engine::GameObject* cut(int index);
  void setCut(int index, bool active);
  void measureCourse();
  void findCourseEnds();
  void playClick(bool forward);
  // Writes one error line per missing piece of the scene, however often it is looked for.
  void reportMissing(const std::string& what);

  std::vector<std::string> reported_;
};

}  // namespace game
