/*
 * Assembles the driving scene in code: cars, cameras, courses, cut scene, interface and key
 * control, all tied to one gameManager. Most objects are built switched off and registered with
 * it, to be switched on when a level runs. The order matters, because later parts take handles to
 * earlier ones: courses need the cars and the camera shaker, the cut scene needs the chosen
 * course, and the keys need the finished interface. A CourseBuilder supplied by the caller decides
 * where each course comes from, and two such builders are defined here.
 */
#include "scenes/GameScene.h"

#include "ads/AdCallBack.h"
#include "scenes/DrivingKeys.h"
#include "scenes/GameSceneUi.h"
#include "scenes/RunHud.h"

#include <array>
#include <string>
#include <vector>

#include "audio/soundManager.h"
#include "level/FireCallback.h"
#include "level/RunFinish.h"
#include "level/Offset.h"
#include "level/Respawn.h"
#include "level/RespawnCar.h"
#include "level/cameraLens.h"
#include "level/cameraShake.h"
#include "level/cameraShakeZone.h"
#include "level/carCollisionDetection.h"
#include "level/caronfire.h"
#include "level/courseStart.h"
#include "level/gameManager.h"
#include "level/slomoCollider.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Debug.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CinematicCamera.h"
#include "platform/vehicle/DriveCamera.h"
#include "progress/dataController.h"
#include "scenes/course/RacingLine.h"
#include "vehicle/CarModels.h"

namespace game {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Handle;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Sizes the car arrays here, and must agree with kPlayableCars, which bounds the stored selection.
constexpr int kCars = 3;
// The courses are laid out along x = 0, and a checkpoint stored at x exactly 0.0
// reads as "no checkpoint": a car driving a straight start would never keep one.
// So every course sits half a metre to the side of the world's centre line.
constexpr Vec3 kCourseOrigin{0.5f, 0, 0};
constexpr float kCarDrop = 0.05f;  // the car is put this far above its wheels' rest and settles

// One line per level, looked up by level index. A list shorter than kLevelCount would still
// compile and leave null pointers at the end.
const std::array<const char*, kLevelCount> kAppreciation = {
    "NICE DRIVING!",        "GREAT JUMP!",         "SMOOTH LANDING!",   "WELL DONE!",         "FANTASTIC!",
    "STUNT MASTER!",        "AWESOME RUN!",        "PERFECT FLIGHT!",   "UNSTOPPABLE!",       "INCREDIBLE!",
    "BRILLIANT DRIVING!",   "FEARLESS!",           "WHAT A LEAP!",      "SUPERB CONTROL!",    "OUTSTANDING!",
    "SKY HIGH!",            "NERVES OF STEEL!",    "LEGENDARY!",        "TOP GEAR!",          "AMAZING STUNTS!",
    "HALFWAY HERO!",        "RAMP KING!",          "FLAWLESS!",         "SPECTACULAR!",       "DAREDEVIL!",
    "MIND-BLOWING!",        "UNBELIEVABLE!",       "ACE DRIVER!",       "CHAMPION!",          "STUNTWAY LEGEND!",
};

// ------------------------------------------------------------------ the cars

struct Car {
  // The pointers do not own anything. fire and steam are children of root, so they travel with the
  // car.
  GameObject* root = nullptr;
  GameObject* fire = nullptr;
  GameObject* steam = nullptr;
  float hubHeight = 0;  // the root above the road on the start line
};

// Adds a particle system and returns it, so that a caller can adjust it further, as the steam does
// to turn looping off.
engine::ParticleSystem& effect(GameObject& o, const char* kind, Color color, bool playOnAwake) {
  auto& fx = o.addComponent<engine::ParticleSystem>();
  fx.effect = kind;
  fx.color = color;
  fx.playOnAwake = playOnAwake;
  return fx;
}

std::array<Car, kCars> buildCars(Engine& engine, GameObject& parent) {
  auto& store = engine::prefs();
  // References to the key names in dataController, which are static and outlive this function.
  struct Stats {
    const std::string& acceleration;
    const std::string& topSpeed;
  };
  // Row i holds the keys of car i, so car 1 is built from ACCERELATION1 and SPEED1. Swapping rows
  // would give one car another's upgrades.
  const std::array<Stats, kCars> stats = {{
      {dataController::ACCERELATION, dataController::SPEED},
      {dataController::ACCERELATION1, dataController::SPEED1},
      {dataController::ACCERELATION2, dataController::SPEED2},
  }};
  std::array<Car, kCars> cars;
  for (int i = 0; i < kCars; ++i) {
    // The showroom's car with the showroom's upgrades.
    const engine::CarDesign design =
        carDesign(i, store.getFloat(stats[i].acceleration), store.getFloat(stats[i].topSpeed));
    // The root starts one wheel radius plus kCarDrop above the ground: with a radius of 0.35 that
    // is 0.40.
    GameObject& root = engine::buildCar(engine, design, {0, design.wheelRadius + kCarDrop, 0}, &parent, false);
    // The car's own flames, lit by fire emitters' particles (FireCallback).
    effect(root, "fire", Color::rgb(255, 110, 20), false);
    GameObject& fire = engine.createObject("CarFire", &root);
    fire.transform().setLocalPosition({0, 1.0f, 1.2f});
    effect(fire, "fire", Color::rgb(255, 90, 10), true);
    // Off until the car catches fire. Its effect is marked to play on awake, so activating the
    // object is meant to be enough to start it.
    fire.setActive(false);
    GameObject& steam = engine.createObject("CarSteam", &root);
    steam.transform().setLocalPosition({0, 1.0f, 1.2f});
    // Steam does not loop, unlike the fire: it is a single burst for when the flames are put out.
    effect(steam, "steam", Color::rgb(235, 240, 245, 0.7f), true).loop = false;
    steam.setActive(false);
    // The height repeats the one used to place the root, so courseStart can put the car on a start
    // line with the same clearance.
    cars[i] = {&root, &fire, &steam, design.wheelRadius + kCarDrop};
  }
  return cars;
}

// ------------------------------------------------------------------ the courses

CourseAttachments courseAttachments(Engine& engine, const std::array<Car, kCars>& cars, Handle<cameraShake> shaker) {
  // Collects what each kind of course volume needs into callbacks that the course builder runs on
  // the objects it makes. The three lists are parallel: entry i of each belongs to the same car.
  // The callbacks run after this function has returned, so they copy the lists instead of
  // referring to them; only the engine is held by reference, and it must outlive them.
  std::vector<Handle<GameObject>> carObjects, fires, steams;
  for (const Car& c : cars) {
    carObjects.emplace_back(c.root);
    fires.emplace_back(c.fire);
    steams.emplace_back(c.steam);
  }
  CourseAttachments attach;
  attach.finishTrigger = [](GameObject& o, const CourseVolume&) {
    o.addComponent<carCollisionDetection>();
    o.addComponent<RunFinish>();
  };
  attach.checkpoint = [](GameObject& o, const CourseVolume&) { o.addComponent<Respawn>(); };
  attach.respawnVolume = [](GameObject& o, const CourseVolume&) { o.addComponent<RespawnCar>(); };
  attach.slowMotionZone = [&engine](GameObject& o, const CourseVolume&) {
    // The sparkles are a child of the zone, so they sit where the zone does, and they stay off
    // until slomoCollider uses them.
    GameObject& sparkles = engine.createObject("Sparkles", &o);
    effect(sparkles, "sparks", Color::rgb(120, 220, 255), true);
    sparkles.setActive(false);
    o.addComponent<slomoCollider>().particles = &sparkles;
  };
  attach.fire = [carObjects, fires](GameObject& o, const CourseVolume&) {
    auto& onFire = o.addComponent<caronfire>();
    onFire.cars = carObjects;
    onFire.fires = fires;
    // A fire volume may come without a particle system. Where there is one, its collision messages
    // are turned on, since FireCallback works from the flames' particles touching a car.
    if (auto* flames = o.getComponent<engine::ParticleSystem>()) flames->sendCollisionMessages = true;
    o.addComponent<FireCallback>();
  };
  attach.fireOut = [carObjects, fires, steams](GameObject& o, const CourseVolume&) {
    // Takes the steam objects as well as the fires, because putting a car's fire out involves
    // both.
    auto& water = o.addComponent<Offset>();
    water.cars = carObjects;
    water.fires = fires;
    water.Steams = steams;
  };
  attach.cameraShake = [shaker](GameObject& o, const CourseVolume&) { o.addComponent<cameraShakeZone>().shaker = shaker; };
  return attach;
}

// A nine-second fly-over: from high above the finish back along the racing line
// to just behind the car on the start line, where the driving camera takes over.
engine::AnimationClip flyOver(const BuiltCourse* course) {
  engine::AnimationClip clip;
  clip.length = 9;
  // Must match the order in which buildCutScene creates the rig's children: the helicopter first,
  // as 0, then the dolly, as 1.
  clip.childIndex = 1;  // the camera dolly
  // Turns a fraction of the course into a world position. The racing line is in the course root's
  // space, so transformPoint is needed to bring in the root's offset. Without a usable line, a
  // straight 120 units along z stands in, so the clip still has keys.
  auto along = [&](float u) -> Vec3 {
    if (course && course->racingLine && course->racingLine->length() > 0) {
      const RacingLine& line = *course->racingLine;
      return course->root->transform().transformPoint(line.positionAt(line.length() * u));
    }
    return Vec3{0, 0, 120 * u};
  };
  constexpr int kKeys = 10;
  for (int k = 0; k < kKeys; ++k) {
    // Ten keys span nine seconds, so key k falls on second k: key 0 is t = 0 with u = 1, and key 9
    // is t = 9 with u = 0.
    const float t = clip.length * static_cast<float>(k) / (kKeys - 1);
    const float u = 1 - t / clip.length;  // 1 at the finish, 0 at the start
    const Vec3 ground = along(u);
    // The offset shrinks along the way and is in world axes, not turned with the track. At the
    // finish it is (14.5, 28, -8); at the start it is (0.5, 4, -14).
    const Vec3 eye = ground + Vec3{14 * u + 0.5f, 4 + 24 * u, -8 - 6 * (1 - u)};
    // Looks 15 percent of the line nearer the start and one unit up. The clamp matters for the
    // last two keys, where u is 0.11 and 0: both look at the start itself. The eye stays well
    // clear of that point there, so the direction has a length to normalise.
    const Vec3 look = along(std::max(0.0f, u - 0.15f)) + Vec3{0, 1, 0};
    clip.keys.push_back({t, eye, Quat::lookRotation((look - eye).normalized())});
  }
  return clip;
}

}  // namespace

// ------------------------------------------------------------------ course sources

BuiltCourse buildTestCourse(GameObject& root, int levelIndex, const CourseAttachments& attach) {
  // Builds a fixed course in memory, without reading a file. Each level gets the same layout; the
  // index changes only the name, where index 0 becomes "Test course 1".
  CourseFile course;
  course.source = "test course";
  course.name = "Test course " + std::to_string(levelIndex + 1);
  course.timeLimit = 60;
  course.startPosition = {0, 0, 0};
  course.startYaw = 0;
  auto box = [](Vec3 at, Vec3 size) { return CourseVolume{at, size, {}}; };
  auto piece = [](PieceKind kind, Vec3 at, Vec3 size) {
    CoursePiece p;
    p.kind = kind;
    p.position = at;
    p.size = size;
    return p;
  };
  // Read as centres and sizes, the first box covers z -10 to 50 with its top at height 0, the ramp
  // rises 1.5 from 50 to 60, and the second box runs from 65 to 135. That leaves a gap of 5 to
  // jump.
  course.pieces = {
      piece(PieceKind::Box, {0, -0.5f, 20}, {12, 1, 60}),
      piece(PieceKind::Ramp, {0, 0.75f, 55}, {10, 1.5f, 10}),
      piece(PieceKind::Box, {0, -0.5f, 100}, {12, 1, 70}),
  };
  course.finish = box({0, 2, 125}, {12, 4, 2});
  course.checkpoints = {box({0, 2, 30}, {12, 4, 2})};
  // A wide slab far below the road, reaching well past it on each side, to catch a car that falls
  // off.
  course.respawnVolumes = {box({0, -25, 60}, {400, 4, 500})};
  course.slowMotionZones = {box({0, 3, 59}, {10, 6, 2})};
  course.fires = {box({0, 1.5f, 80}, {8, 3, 3})};
  course.fireOuts = {box({0, 1.5f, 95}, {10, 3, 4})};
  course.cameraShakes = {box({0, 1.5f, 70}, {12, 3, 3})};
  // The line starts at the start position and ends at the finish box's z of 125, so the fly-over,
  // which follows it, covers the whole course.
  course.racingLine = {{{0, 0, 0}, 22}, {{0, 0, 55}, 24}, {{0, 0, 125}, 20}};
  return buildCourse(course, root, attach);
}

BuiltCourse buildLevelFileCourse(GameObject& root, int levelIndex, const CourseAttachments& attach) {
  // Builds the course from the level's file. A file that cannot be loaded is logged and replaced
  // by the test course, so the level list keeps its full length and its indices stay right.
  CourseLoad load = loadLevelCourse(levelIndex);
  if (!load) {
    // The message counts levels from 1, so index 4 is reported as level 5.
    engine::Debug::logError(load.error + " (level " + std::to_string(levelIndex + 1) + " uses the test course)");
    return buildTestCourse(root, levelIndex, attach);
  }
  return buildCourse(*load.course, root, attach, themeForLevel(levelIndex));
}

// ------------------------------------------------------------------ the scene

namespace {

void buildSounds(Engine& engine, soundManager& sounds) {
  GameObject& owner = sounds.gameObject();
  // Each sound gets an object of its own under the sound manager. Unless told otherwise, it
  // neither loops nor starts by itself.
  auto source = [&](const char* name, const char* clip, bool loop = false, bool playOnAwake = false) {
    GameObject& o = engine.createObject(name, &owner);
    auto& s = o.addComponent<engine::AudioSource>();
    s.clip = clip;
    s.loop = loop;
    s.playOnAwake = playOnAwake;
    return Handle<engine::AudioSource>(&s);
  };
  // The one source here that starts without being asked.
  sounds.mainMenuMusic = source("mainMenuMusic", "music_game", true, true);
  sounds.backClick = source("backClick", "click");
  sounds.forwardClick = source("forwardClick", "click");
  // Both clicks use the same clip; the raised pitch is what tells forward from back.
  sounds.forwardClick->pitch = 1.25f;
  sounds.levelComplete = source("levelComplete", "jingle");
  sounds.chopperSound = source("chopperSound", "chopper", true);
  sounds.chopperSound1 = source("chopperSound1", "chopper", true);
  sounds.crashSound1 = source("crashSound1", "crash");
  sounds.crashSound = source("crashSound", "crash");
  sounds.sliderSound = source("sliderSound", "slider_tick");
}

// The driving camera (its lens carries the shaker the course's shake zones
// switch on) and the slow-motion rig. Returns the shaker.
cameraShake& buildCameras(Engine& engine, gameManager& gm) {
  GameObject& driveCamera = engine.createObject("DriveCamera");
  driveCamera.addComponent<engine::DriveCamera>();
  GameObject& lens = engine.createObject("ShakeMount", &driveCamera);
  lens.addComponent<engine::Camera>();
  lens.addComponent<cameraLens>();
  auto& shaker = lens.addComponent<cameraShake>();
  // Off at the start, and reached later through the handle that courseAttachments gives to each
  // shake zone.
  shaker.setEnabled(false);
  GameObject& cinematicRig = engine.createObject("CinematicCameraRig");
  cinematicRig.addComponent<engine::CinematicCamera>();
  setCut(gm, gameManager::kDriveCamera, driveCamera);
  setCut(gm, gameManager::kCinematicRig, cinematicRig);
  return shaker;
}

// The rig (child 0 a helicopter, child 1 a camera dolly carrying the cut-scene
// camera) whose state "cutScene" flies the dolly over `course`, and the banner
// prop the fly-over shows.
void buildCutScene(Engine& engine, gameManager& gm, const BuiltCourse* course) {
  GameObject& rig = engine.createObject("CutSceneRig");
  auto& animator = rig.addComponent<engine::Animator>();
  // The flight is worked out here from the chosen course's racing line, so the course must already
  // be built.
  animator.states["cutScene"] = flyOver(course);
  animator.setEnabled(false);
  // Created before the dolly to be child 0; flyOver() addresses the dolly by number, so another
  // child put ahead of it would receive the flight instead.
  auto& helicopter = engine.createObject("Helicopter", &rig).addComponent<engine::MeshRenderer>();
  helicopter.size = {2.2f, 1.6f, 5};
  helicopter.color = Color::rgb(40, 60, 40);
  GameObject& dolly = engine.createObject("CameraDolly", &rig);
  GameObject& cutSceneCamera = engine.createObject("CutSceneCamera", &dolly);
  cutSceneCamera.addComponent<engine::Camera>().depth = 10;  // over the driving camera while it is on
  cutSceneCamera.setActive(false);
  // The whole rig, its animator and its camera are each switched off on their own, so all three
  // have to be switched on for the cut scene.
  rig.setActive(false);

  GameObject& prop = engine.createObject("CutSceneProp");
  auto& banner = prop.addComponent<engine::MeshRenderer>();
  banner.size = {14, 2, 0.4f};
  // The cut scene puts the prop at the world's origin: its banner is placed
  // from there to hang high over the start line, out of the car's way.
  const Vec3 startLine = course && course->startMarker ? course->startMarker->transform().position() : Vec3::zero();
  // For a start marker at (0.5, 0, 0) the banner is centred at (0.5, 9, -6). With no course or
  // marker the world's origin is used.
  banner.center = startLine + Vec3{0, 9, -6};
  banner.color = Color::rgb(255, 60, 120);
  banner.setEnabled(false);
  auto& collider = prop.addComponent<engine::MeshCollider>();
  // The collider copies the banner's size and centre, so it has to be set after them.
  collider.size = banner.size;
  collider.center = banner.center;
  collider.setEnabled(false);

  setCut(gm, gameManager::kRig, rig);
  setCut(gm, gameManager::kCutSceneView, cutSceneCamera);
  setCut(gm, gameManager::kProp, prop);
}

}  // namespace

namespace {
// The first object of that name under `root`, depth first.
GameObject* findChild(GameObject& root, const std::string& name) {
  // The root's own name is not tested. A child is compared before its descendants, and the first
  // match ends the search; when nothing matches the result is null, which DrivingKeys treats as an
  // absent control.
  for (engine::Transform* c : root.transform().children()) {
    if (c->gameObject().name == name) return &c->gameObject();
    if (GameObject* found = findChild(c->gameObject(), name)) return found;
  }
  return nullptr;
}
}  // namespace

void buildGameScene(Engine& engine, const CourseBuilder& courses) {
  // Comes before any car or course is created, so the physics world is there when their bodies and
  // colliders are.
  engine::PhysicsWorld::install(engine);
  UiBuilder ui{engine};
  GameObject& runRecorder = buildRunRecorder(engine);

  // The level controller wakes first, so the sound manager hears its events.
  auto& gm = engine.createObject("gameManager").addComponent<gameManager>();
  Handle<gameManager> level(&gm);
  // The cut-scene slots must exist before the first setCut call, and the builders below make
  // several.
  gm.cutscene.resize(gameManager::kCutSceneObjects);
  buildSounds(engine, engine.createObject("soundManager").addComponent<soundManager>());

  GameObject& light = engine.createObject("DirectionalLight");
  light.transform().setRotation(Quat::euler(50, -30, 0));
  setCut(gm, gameManager::kSceneLight, light);

  // The cars, all off: the level switches on the driven one.
  GameObject& carsParent = engine.createObject("carsTimeline");
  const std::array<Car, kCars> cars = buildCars(engine, carsParent);
  // Added in the order of buildCars, so a car's place in the list is its number.
  for (const Car& c : cars) gm.carsTimeline.emplace_back(c.root);

  // Needed before the courses, whose shake zones take a handle to this shaker.
  cameraShake& shaker = buildCameras(engine, gm);

  // The thirty courses, all off: the level switches on its own.
  GameObject& levelsParent = engine.createObject("levels");
  const CourseAttachments attach = courseAttachments(engine, cars, Handle<cameraShake>(&shaker));
  // A stored level outside 0 to 29 becomes 0, so the loop below meets the chosen index and the cut
  // scene gets a course.
  const int chosen = playableLevel(engine::prefs().getInt(dataController::SELECTED_LEVEL));
  BuiltCourse chosenCourse;
  for (int i = 0; i < kLevelCount; ++i) {
    GameObject& root = engine.createObject("Level" + std::to_string(i + 1), &levelsParent);
    root.transform().setLocalPosition(kCourseOrigin);
    // Switched off before the builder fills it, so that the course's parts are added to an
    // inactive object. The builder is the caller's function, so the root is switched off again
    // afterwards, whatever it did.
    root.setActive(false);
    BuiltCourse built = courses(root, i, attach);
    root.setActive(false);
    // Every course knows all the cars, since which one is driven is decided later. cars and
    // hubHeights are filled in step and must stay parallel.
    auto& start = root.addComponent<courseStart>();
    start.startMarker = built.startMarker;
    for (const Car& c : cars) {
      start.cars.emplace_back(c.root);
      start.hubHeights.push_back(c.hubHeight);
    }
    gm.levels.emplace_back(&root);
    gm.appreciationTextStrings.emplace_back(kAppreciation[i]);
    // Kept for the cut scene, which is built after the loop and flies over this course alone.
    if (i == chosen) chosenCourse = built;
  }
  // A builder that returned no root leads to null here, and the fly-over then uses its straight
  // line.
  buildCutScene(engine, gm, chosenCourse.root ? &chosenCourse : nullptr);

  GameObject& canvas = engine.createObject("GameCanvas");
  canvas.addComponent<engine::Canvas>();
  canvas.addComponent<engine::RectTransform>().fill();
  // Fills the screen with a fully transparent image and is added to the canvas ahead of the
  // driving controls.
  GameObject& mobileDrag = ui.full("MobileDrag", canvas);
  ui.image(mobileDrag, "", Color::clear());
  gm.MobileDrag = &mobileDrag;
  buildDrivingInterface(ui, canvas, gm, level);

  buildCutSceneOverlay(ui, canvas, gm, level);
  buildPanels(ui, canvas, gm, level);
  // Joins the recorder made at the top to the level controller, once the interface exists.
  buildRunHud(engine, runRecorder, gm);

  auto& keys = engine.createObject("DrivingKeys").addComponent<DrivingKeys>();
  // The controls are found by name, so this has to follow buildDrivingInterface, and renaming a
  // control there disconnects its key without an error.
  keys.gasPedal = findChild(canvas, "gasPedal");
  keys.brakePedal = findChild(canvas, "brakePedal");
  keys.steerLeft = findChild(canvas, "steerLeft");
  keys.steerRight = findChild(canvas, "steerRight");
  keys.nitroButton = findChild(canvas, "nitroButton");
  keys.pauseButton = findChild(canvas, "pauseButton");
  keys.pausePanel = gm.levelPausePanel;
  keys.level = level;
  // Searched under the pause panel only, because findChild takes the first match and a button of
  // that name elsewhere on the canvas could otherwise be picked.
  if (gm.levelPausePanel.present()) keys.resumeButton = findChild(*gm.levelPausePanel, "ResumeButton");

  engine.createObject("AdCallBack").addComponent<AdCallBack>();
}

}  // namespace game
