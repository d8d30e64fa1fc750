/*
 * Builds the menu scene: a showroom stage with three cars and, on one canvas, the home, level,
 * garage, settings, exit, promotion and loading panels. The functions here run once; they create
 * objects, store handles to them in a few controllers, chiefly MenuButtonsManager, and attach the
 * click listeners that lead back to those controllers. Afterwards only the listeners and
 * components are at work. The order of building matters, because some controllers find things by
 * child position or list index, and later steps use fields that earlier ones fill.
 */
#include "scenes/MainMenuScene.h"

#include "scenes/LevelCardPictures.h"
#include "scenes/PromotionPanel.h"

#include <string>

#include "audio/soundManager.h"
#include "menu/FPSCounter.h"
#include "menu/LevelCard.h"
#include "menu/MenuButtonsManager.h"
#include "menu/MenuWidgets.h"
#include "menu/MyCarSelection.h"
#include "menu/ScreenResolution.h"
#include "vehicle/CarModels.h"
#include "menu/StripTick.h"
#include "menu/Turntable.h"
#include "menu/carLockingSystem.h"
#include "menu/carSelection.h"
#include "menu/levelsLockingSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "progress/dataController.h"

#include "ads/AdCallBack.h"

namespace game {

namespace {
using engine::Button;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::Vec3;
using namespace widgets;

constexpr int kLevels = 30;
// The distance between the centres of neighbouring cards. A card is about 265.5 units wide, so
// about 34.5 remain between two of them; a spacing below the card's width would make them overlap.
constexpr float kEntrySpacing = 300;
constexpr float kStripPadding = 30;

// Every control reaches the controller through a handle, so a click that
// arrives while the scene is being torn down does nothing.
template <class T>
void onClick(Button& button, T& target, void (T::*handler)()) {
  // Inside the listener `target` is the captured handle, not the reference parameter it is named
  // after, and it is tested anew at each click.
  button.onClick.push_back([target = Handle<T>(&target), handler] {
    if (target) ((*target).*handler)();
  });
}

// Takes a member pointer instead of a source, so the manager and its source are looked up at the
// click, not while the menu is built. With no manager, or with an unset source, the click is
// silent.
void playOnClick(Button& button, soundManager::Source soundManager::*source) {
  button.onClick.push_back([source] {
    if (soundManager::instance && ((*soundManager::instance).*source)) ((*soundManager::instance).*source)->play();
  });
}

engine::AudioSource& addSource(GameObject& parent, const std::string& name, const std::string& clip, float pitch,
                               bool music = false) {
  GameObject& object = parent.engine().createObject(name, &parent);
  auto& source = object.addComponent<engine::AudioSource>();
  source.clip = clip;
  source.pitch = pitch;
  // One flag sets both properties: music repeats and starts by itself, while an effect plays once
  // when something asks for it.
  source.loop = music;
  source.playOnAwake = music;
  return source;
}

void buildSoundManager(engine::Engine& engine) {
  GameObject& root = engine.createObject("soundManager");
  auto& sound = root.addComponent<soundManager>();
  sound.mainMenuMusic = addSource(root, "mainMenuMusic", "music_menu", 1, true);
  // Both directions share one clip and differ in pitch: 0.8 sounds lower for going back, 1.2
  // higher for going forward.
  sound.backClick = addSource(root, "backClick", "click", 0.8f);
  sound.forwardClick = addSource(root, "forwardClick", "click", 1.2f);
  sound.sliderSound = addSource(root, "sliderSound", "slider_tick", 1);
}

// The turntable with the three cars and the camera that looks at them.
std::vector<Handle<GameObject>> buildShowroomStage(engine::Engine& engine) {
  GameObject& stage = engine.createObject("Showroom");
  GameObject& camera = engine.createObject("ShowroomCamera", &stage);
  Vec3 eye{0, 2.2f, -7.4f}, target{0, 0.6f, 0};
  camera.transform().setLocalPosition(eye);
  // The rotation is derived from the two points, so the eye can be moved and the camera still
  // faces the target. Here the direction is (0, -1.6, 7.4), a view about 12 degrees downwards.
  camera.transform().setLocalRotation(engine::Quat::lookRotation(target - eye));
  auto& lens = camera.addComponent<engine::Camera>();
  lens.fieldOfView = 42;
  lens.skyTop = engine::Color::rgb(14, 20, 42);
  lens.skyHorizon = engine::Color::rgb(40, 52, 96);
  // A dark studio floor that meets the sky's horizon colour.
  lens.groundColor = engine::Color::rgb(30, 38, 70);
  lens.groundHeight = 0;

  GameObject& turntable = engine.createObject("Turntable", &stage);
  // The disc and the cars are children of this object, so they turn as one and a single starting
  // angle serves whichever car is on show.
  turntable.addComponent<Turntable>();
  turntable.transform().setLocalEulerAngles({0, 215, 0});  // the first look is at the car's front corner
  GameObject& disc = engine.createObject("TurntableDisc", &turntable);
  disc.transform().setLocalEulerAngles({0, 0, 90});  // a cylinder lies along x; stand it up
  auto& discMesh = disc.addComponent<engine::MeshRenderer>();
  discMesh.shape = engine::MeshShape::Cylinder;
  // Before the turn x is the cylinder's axis, so 0.16 is the disc's thickness and 6.2 its
  // diameter. The centre is moved by half the thickness, which puts the underside at height 0 and
  // the top at 0.16, the height at which the cars are placed. Change these numbers together, or
  // the cars sink in or float.
  discMesh.size = {0.16f, 6.2f, 6.2f};
  discMesh.center = {0.08f, 0, 0};
  discMesh.color = engine::Color::rgb(70, 80, 120);

  std::vector<Handle<GameObject>> cars;
  for (int i = 0; i < 3; ++i) {
    GameObject& car = buildShowroomCar(turntable, "PlayerCars" + std::to_string(i), i);
    car.transform().setLocalPosition({0, 0.16f, 0});
    // The showroom shows the stored car when it starts.
    car.setActive(false);
    // The position in this list is the car's number, the same one given to `buildShowroomCar`, so
    // cars must be added in that order.
    cars.emplace_back(&car);
  }
  return cars;
}

GameObject& buildCanvas(engine::Engine& engine) {
  GameObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<engine::RectTransform>().fill();
  canvas.addComponent<engine::Canvas>();
  return canvas;
}

// Banners are laid over the menu: the small one across the top middle (75 units
// high), the large one in the bottom-left corner (450 by 375). Titles sit below the
// first, and dialogs beside the second.
constexpr float kBelowTopBanner = -82;
// How far dialogs are moved right of the middle. On a canvas 1280 wide, the settings card of 720
// has its left edge at 640 + 190 - 360 = 470, just past the 450 of the large banner. A wider card
// would need a larger shift.
constexpr float kBesideLargeBanner = 190;

// A full-screen panel with the title of its screen as child 0.
GameObject& screenPanel(GameObject& canvas, const std::string& name, const std::string& title) {
  // The panel starts closed, and its title is added before the caller can add anything. Code that
  // counts children relies on this: whatever the caller adds first becomes child 1.
  GameObject& panel = widgets::panel(canvas, name, Layout::fill(), palette::night);
  panel.getComponent<engine::Image>()->cornerRadius = 0;
  panel.setActive(false);
  // The pivot is on the title's top edge, so the text begins 82 units down and clears the 75-unit
  // banner by 7.
  label(panel, name + "Title", Layout::at({0.5f, 1}, {0, kBelowTopBanner}, {700, 80}, {0.5f, 1}), title, 56,
        palette::accent);
  return panel;
}

// The top-left back button of a full-screen panel.
Button& backButton(GameObject& panel, const std::string& handler) {
  // `handler` serves only as the object's name here. The button does nothing until the caller
  // attaches a listener to it.
  return button(panel, handler, Layout::at({0, 1}, {28, -24}, {96, 96}, {0, 1}), palette::cardLight, "", "home");
}

// A dimmed backdrop that takes every touch, with a card in the middle.
GameObject& dialog(GameObject& canvas, const std::string& name, const std::string& title, Vec2 size, GameObject*& card) {
  // Two objects come out of this: the returned backdrop, which is what gets opened and closed, and
  // the card, handed back through `card`, on which the caller places its controls. Controls put on
  // the backdrop would not move with the card.
  GameObject& panel = widgets::panel(canvas, name, Layout::fill(), palette::dim);
  panel.getComponent<engine::Image>()->cornerRadius = 0;
  panel.addComponent<Button>();  // a touch beside the card does nothing
  panel.setActive(false);
  card = &widgets::panel(panel, name + "Card", Layout::at({0.5f, 0.5f}, {kBesideLargeBanner, 0}, size), palette::card);
  card->getComponent<engine::Image>()->cornerRadius = 28;
  label(*card, name + "Title", Layout::at({0.5f, 1}, {0, -28}, {size.x - 160, 70}, {0.5f, 1}), title, 48,
        palette::accent);
  return panel;
}

// Returns the select button, which opens the level strip.
Button& buildHomePanel(GameObject& canvas, MenuButtonsManager& menu, const std::vector<Handle<GameObject>>& cars) {
  // This panel is not switched off, unlike the level, garage, settings, exit and loading panels,
  // so it is the one the menu opens with. The showroom component lives on it and is therefore
  // active only while the panel is.
  GameObject& home = group(canvas, "VehicleSelectionPanel", Layout::fill());
  menu.VehicleSelectionPanel = home;
  auto& showroom = home.addComponent<MyCarSelection>();
  showroom.PlayerCars = cars;
  label(home, "GameTitle", Layout::at({0, 1}, {36, -22}, {360, 90}, {0, 1}), "STUNTWAY", 64, palette::accent,
        engine::TextAlign::Left);

  // One layout is reused for the row of corner buttons and moved left by 116 each time, the
  // button's 96 plus a gap of 20: the right edges lie at -28, -144 and -260.
  Layout corner = Layout::at({1, 1}, {-28, -24}, {96, 96}, {1, 1});
  onClick(button(home, "openExitpanel", corner, palette::danger, "", "exit"), menu, &MenuButtonsManager::openExitpanel);
  corner.position.x -= 116;
  onClick(button(home, "showSettingsPanel", corner, palette::cardLight, "", "settings"), menu,
          &MenuButtonsManager::showSettingsPanel);
  corner.position.x -= 116;
  onClick(button(home, "openGaragePanel", corner, palette::cardLight, "", "car0"), menu,
          &MenuButtonsManager::openGaragePanel);

  // Arrows beside the car; they click like every "back" control and page the showroom.
  Button& previous = button(home, "PreviousCar", Layout::at({0, 0.5f}, {36, 40}, {116, 116}, {0, 0.5f}),
                            palette::card, "", "arrow_left");
  playOnClick(previous, &soundManager::backClick);
  onClick(previous, showroom, &MyCarSelection::PreviousCar);
  Button& next = button(home, "NextCar", Layout::at({1, 0.5f}, {-36, 40}, {116, 116}, {1, 0.5f}),
                        palette::card, "", "arrow_right");
  playOnClick(next, &soundManager::backClick);
  onClick(next, showroom, &MyCarSelection::NextCar);

  showroom.LockImage = panel(home, "LockImage", Layout::at({0.5f, 0.5f}, {0, 60}, {190, 190}), palette::text, "lock");

  // Statistics of the car on show: read-only bars.
  GameObject& stats = panel(home, "CarStatistics", Layout::at({0, 0}, {28, 28}, {400, 184}, {0, 0}), palette::card);
  label(stats, "AccelerationLabel", Layout::at({0, 1}, {24, -18}, {352, 36}, {0, 1}), "ACCELERATION", 28,
        palette::muted, engine::TextAlign::Left);
  // The range ends at 1.1, so a value of 1 fills about 91 percent of the bar and leaves room for a
  // slightly higher one.
  menu.accerelation = slider(stats, "accerelation", Layout::at({0, 1}, {24, -62}, {352, 26}, {0, 1}), 0, 1.1f, 0,
                             palette::accent, false);
  label(stats, "TopSpeedLabel", Layout::at({0, 1}, {24, -100}, {352, 36}, {0, 1}), "TOP SPEED", 28, palette::muted,
        engine::TextAlign::Left);
  menu.topspeed = slider(stats, "topspeed", Layout::at({0, 1}, {24, -144}, {352, 26}, {0, 1}), 0, 1.1f, 0,
                         palette::accent, false);

  Button& select = button(home, "SelectButton", Layout::at({0.5f, 0}, {0, 32}, {360, 120}, {0.5f, 0}), palette::go,
                          "PLAY", "play", 52);
  showroom.SelectButton = select;
  onClick(select, menu, &MenuButtonsManager::openMLevelSelectionpanel);

  // Upgrade and unlock share this one place, so they must not be shown together. Unlock is
  // switched off below, and both go to the showroom component, which can then swap them. The
  // counter is a child of the unlock button and disappears with it.
  Layout reward = Layout::at({1, 0}, {-28, 32}, {340, 120}, {1, 0});
  Button& upgrade = button(home, "UgradeButton", reward, palette::reward, "UPGRADE", "ad", 40);
  showroom.UgradeButton = upgrade.gameObject();
  onClick(upgrade, menu, &MenuButtonsManager::upgradeCar);
  Button& unlock = button(home, "UnlockButton", reward, palette::reward, "UNLOCK", "ad", 40);
  showroom.UnlockButton = unlock.gameObject();
  showroom.AdsCounter = label(unlock.gameObject(), "AdsCounter", Layout::at({1, 1}, {-14, 10}, {110, 44}, {1, 1}),
                              "0/5", 30, palette::accent, engine::TextAlign::Right);
  onClick(unlock, menu, &MenuButtonsManager::carsUnlock);
  unlock.gameObject().setActive(false);
  return select;
}

// The course over the card, the player's medal and best time in its free top-left
// corner (all after child 6). Under the card the strip runs into the PLAY buttons.
void addLevelCard(GameObject& entry, int level) {
  // Call this after the entry's numbered children exist. Anything it added earlier would shift
  // their indices, and code that picks a child by number would get the wrong one.
  auto& card = entry.addComponent<LevelCard>();
  card.level = level;
  card.nameText = &label(entry, "CourseName", Layout::at({0.5f, 1}, {0, 34}, {280, 24}, {0.5f, 0}), "", 22);
  // The two lines stand at 18 and 3 units above the card's top edge. The first is 16 high and so
  // ends at 34, exactly where the course name begins.
  for (int line = 0; line < 2; ++line) {
    card.descriptionLines[line] = &label(entry, line == 0 ? "CourseDescription" : "CourseDescription2",
                                         Layout::at({0.5f, 1}, {0, 18 - 15.0f * line}, {270, 16}, {0.5f, 0}), "", 13,
                                         palette::muted);
  }
  card.medalImage = panel(entry, "Medal", Layout::at({0, 1}, {16, -16}, {30, 30}, {0, 1}), palette::text, "circle")
                        .getComponent<engine::Image>();
  card.bestTimeText = &label(entry, "BestTime", Layout::at({0, 1}, {8, -50}, {84, 24}, {0, 1}), "", 18, palette::text,
                             engine::TextAlign::Left);
}

// A level button: 0 highlight, 1 lock picture, 2 status, 3 three stars, 4 number,
// 5 caption, 6 a layout marker whose size follows the selection.
Button& buildLevelButton(GameObject& content, int level) {
  // Centred on its place, so a card grows about its middle and `SnapTo` centres it.
  Layout at = Layout::at({0, 0.5f}, {kStripPadding + kEntrySpacing * (level + 0.5f), 0}, {265.507f, 288.3709f},
                         {0.5f, 0.5f});
  Button& button = widgets::button(content, "LevelButton" + std::to_string(level), at, palette::cardLight, "");
  button.gameObject().getComponent<engine::Image>()->cornerRadius = 26;
  // This name is the only link between the card and its picture: LevelCardPictures gives the same
  // name to the camera that draws the course. Both sides must keep using `pictureName`, or the
  // card stays plain.
  button.gameObject().getComponent<engine::Image>()->picture = LevelCardPictures::pictureName(level);
  // Only the lock painter makes a level playable.
  button.interactable = false;
  GameObject& entry = button.gameObject();
  // The chosen level's marker: a white bar under the card (drawn over nothing).
  panel(entry, "Highlight", Layout::at({0.5f, 0}, {0, -10}, {140, 10}, {0.5f, 1}), {1, 1, 1, 0})
      .getComponent<engine::Image>()
      ->cornerRadius = 5;
  // From here on the order of creation is the child index listed above the function. A new child
  // belongs after the layout marker, not between these.
  panel(entry, "Lock", Layout::at({1, 1}, {-14, -14}, {64, 64}, {1, 1}), palette::text, "lock");
  label(entry, "Status", Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 18}, {-20, 40}}, "LOCKED", 28, palette::muted);
  GameObject& stars = group(entry, "Stars", Layout::at({0.5f, 0}, {0, 66}, {210, 62}, {0.5f, 0}));
  // `s - 1` centres the row: the stars stand at -68, 0 and 68. At 60 wide they are 8 apart and
  // take 196 of the group's 210 units. They start empty.
  for (int s = 0; s < 3; ++s) {
    panel(stars, "Star" + std::to_string(s), Layout::at({0.5f, 0.5f}, {(s - 1) * 68.0f, 0}, {60, 60}), palette::accent,
          "star_empty");
  }
  label(entry, "LevelNumber", Layout::at({0.5f, 0.5f}, {0, 34}, {220, 110}), std::to_string(level + 1), 96);
  label(entry, "LevelCaption", Layout::at({0.5f, 1}, {0, -18}, {200, 40}, {0.5f, 1}), "LEVEL", 28, palette::muted);
  group(entry, "LayoutMarker", Layout::at({0.5f, 0}, {0, 0}, {0, 0}));
  addLevelCard(entry, level);
  return button;
}

// Returns the strip entries, index = level.
std::vector<Handle<engine::RectTransform>> buildLevelPanel(GameObject& canvas, MenuButtonsManager& menu,
                                                           levelsLockingSystem& locks) {
  std::vector<Handle<engine::RectTransform>> entries;
  GameObject& panel = screenPanel(canvas, "LevelSelectionPanel", "SELECT LEVEL");
  menu.LevelSelectionPanel = panel;
  // The strip is child 1 of the panel, right after the title: the controller finds its entries there.
  GameObject& view = group(panel, "levelScrollRect", Layout{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -14}, {-260, 476}});
  auto& scroll = view.addComponent<engine::ScrollRect>();
  GameObject& viewport = group(view, "Viewport", Layout::fill());
  // The width has to agree with the places computed in `buildLevelButton`. It is 2 * 30 + 300 * 30
  // = 9060; the first card is centred at 30 + 150 = 180 and the last at 30 + 300 * 29.5 = 8880,
  // again 180 from the end. Changing the spacing or the padding in only one of the two places
  // would cut off the last cards or leave empty space.
  GameObject& content =
      group(viewport, "Content", Layout::at({0.5f, 0.5f}, {0, 0}, {2 * kStripPadding + kEntrySpacing * kLevels, 440},
                                            {0, 0.5f}));
  scroll.content = content.getComponent<engine::RectTransform>();
  // The controller holds the same strip in two fields; if the strip is ever replaced, both have to
  // follow.
  menu.levelScrollRect = scroll;
  menu.scrollRect = scroll;
  menu.contentPanel = content.getComponent<engine::RectTransform>();
  auto& tick = view.addComponent<StripTick>();
  tick.strip = scroll;

  locks.locksSprite = {"play", "lock"};
  locks.starsSprite = {"star", "star_empty"};
  // The buttons, the lock system's list and the returned entries are filled in the same pass, so
  // one index means the same level in all of them. Skipping or reordering a level here would break
  // that match.
  for (int level = 0; level < kLevels; ++level) {
    Button& entry = buildLevelButton(content, level);
    locks.levels.emplace_back(&entry);
    auto* rect = entry.gameObject().getComponent<engine::RectTransform>();
    entries.emplace_back(rect);
    entry.onClick.push_back([menu = Handle<MenuButtonsManager>(&menu), rect = Handle<engine::RectTransform>(rect),
                             level] {
      // The level is chosen first and the strip is then moved to the card. The card's handle is
      // tested after `openGame` has run, so a card that has gone by then is simply not scrolled
      // to. The level number is captured by value, as the loop variable is gone when a click
      // comes.
      if (!menu) return;
      menu->openGame(level);
      if (rect) menu->SnapTo(*rect);
    });
  }
  // A starting position only: the listener added to the select button at the end of the scene's
  // building moves the strip to the chosen level.
  scroll.setHorizontalNormalizedPosition(0);
  // The component sits on the strip's view, so it is enabled again when the panel opens and lets
  // one frame pass before it makes pictures. It needs the view's rectangle, not the long
  // content's, to tell which cards can be seen, and it loads courses by index, so `entries` must
  // be in level order.
  auto& pictures = view.addComponent<LevelCardPictures>();
  pictures.view = view.getComponent<engine::RectTransform>();
  pictures.cards = entries;

  onClick(backButton(panel, "closeLevelSelectionpanel"), menu, &MenuButtonsManager::closeLevelSelectionpanel);

  // The strip's view is 260 units narrower than the panel, 130 on each side. An arrow takes 24 +
  // 96 = 120 of that, so it stays 10 units clear of the cards.
  onClick(button(panel, "Decrement", Layout::at({0, 0.5f}, {24, -14}, {96, 96}, {0, 0.5f}), palette::card, "",
                 "arrow_left"),
          menu, &MenuButtonsManager::Decrement);
  onClick(button(panel, "Increment", Layout::at({1, 0.5f}, {-24, -14}, {96, 96}, {1, 0.5f}), palette::card, "",
                 "arrow_right"),
          menu, &MenuButtonsManager::Increment);
  onClick(button(panel, "playGame", Layout::at({0.5f, 0}, {0, 28}, {360, 112}, {0.5f, 0}), palette::go, "PLAY",
                 "play", 52),
          menu, &MenuButtonsManager::playGame);
  Button& unlock = button(panel, "unlockLevelButton", Layout::at({1, 0}, {-28, 28}, {400, 112}, {1, 0}),
                          palette::reward, "ALL LEVELS", "ad", 36);
  menu.unlockLevelButton = unlock.gameObject();
  menu.unlockLevelVideoText = label(unlock.gameObject(), "unlockLevelVideoText",
                                    Layout::at({1, 1}, {-14, 10}, {120, 44}, {1, 1}), "0/19", 30, palette::accent,
                                    engine::TextAlign::Right);
  onClick(unlock, menu, &MenuButtonsManager::levelUnlock);
  return entries;
}

void buildGaragePanel(GameObject& canvas, MenuButtonsManager& menu, carLockingSystem& locks, carSelection& garage) {
  GameObject& panel = screenPanel(canvas, "GaragePanel", "GARAGE");
  menu.GaragePanel = panel;
  onClick(backButton(panel, "closeGaragePanel"), menu, &MenuButtonsManager::closeGaragePanel);

  // Read from the stored preferences, not from the progress store's object. With a stored number
  // outside 0 to 2, the loop below switches on none of the three pictures.
  const int shown = engine::prefs().getInt(dataController::SELECTED_CAR);
  // Pointers to the lock system's three separate fields, so that the loop can fill them by car
  // number. Assigning through `*models[car]` changes the lock system's own handle, not a copy.
  Handle<GameObject>* models[3] = {&locks.car1, &locks.car2, &locks.car3};
  for (int car = 0; car < 3; ++car) {
    GameObject& model = widgets::panel(panel, "car" + std::to_string(car + 1),
                                       Layout::at({0.5f, 0.5f}, {0, 40}, {600, 300}), palette::text,
                                       "car" + std::to_string(car));
    model.setActive(car == shown);
    *models[car] = model;
    // The lock system gets the cars twice, as named fields and as this list; the list's index is
    // the car number, counted from 0, while the object names count from 1.
    locks.Cars.emplace_back(&model);
  }
  locks.lockforcar = widgets::panel(panel, "lockforcar", Layout::at({0.5f, 0.5f}, {0, 60}, {170, 170}), palette::text,
                                    "lock");
  onClick(button(panel, "prevVehicle", Layout::at({0, 0.5f}, {36, 90}, {116, 116}, {0, 0.5f}), palette::card,
                 "", "arrow_left"),
          garage, &carSelection::prevVehicle);
  onClick(button(panel, "nextVehicle", Layout::at({1, 0.5f}, {-36, 90}, {116, 116}, {1, 0.5f}), palette::card,
                 "", "arrow_right"),
          garage, &carSelection::nextVehicle);

  Button& select = button(panel, "selectBtn", Layout::at({0.5f, 0}, {0, 32}, {360, 120}, {0.5f, 0}), palette::go,
                          "SELECT", "", 48);
  locks.selectBtn = select;
  // Selecting runs the same handler as the back button, so this button adds no step of its own for
  // storing the choice.
  onClick(select, menu, &MenuButtonsManager::closeGaragePanel);

  // As on the home panel, both reward buttons share one corner and must not show at once. Here
  // they have different holders: the lock system has the upgrade button, the menu controller the
  // unlock button.
  Layout reward = Layout::at({1, 0}, {-28, 32}, {340, 120}, {1, 0});
  Button& upgrade = button(panel, "upgradeCar", reward, palette::reward, "UPGRADE", "ad", 40);
  locks.upgradeCar = upgrade.gameObject();
  onClick(upgrade, menu, &MenuButtonsManager::upgradeGarageCar);
  // The garage's own list decides its locks; unlocking here adds the car on show to it.
  Button& unlock = button(panel, "unlockCarButton", reward, palette::plain, "Unlock Car", "lock", 36);
  menu.unlockCarButton = unlock.gameObject();
  menu.unlockCarVideoText = label(unlock.gameObject(), "unlockCarVideoText",
                                  Layout::at({1, 1}, {-14, 10}, {110, 44}, {1, 1}), "0/5", 30, palette::accent,
                                  engine::TextAlign::Right);
  unlock.onClick.push_back([locks = Handle<carLockingSystem>(&locks), garage = Handle<carSelection>(&garage)] {
    // The lock system, the garage and the progress store must all still exist; otherwise the click
    // changes nothing, so a car is never unlocked without the garage being told.
    if (!locks || !garage || !dataController::instance) return;
    // The list is changed first and the garage is called afterwards, so that `carsUnlocking` works
    // with the new list.
    locks->unlockNextCar(dataController::instance->getSelectedCar());
    garage->carsUnlocking();
  });
}

void buildSettingsPanel(GameObject& canvas, MenuButtonsManager& menu) {
  GameObject* card = nullptr;
  GameObject& panel = dialog(canvas, "SettingsPanel", "SETTINGS", {720, 480}, card);
  menu.SettingsPanel = panel;

  // One row of the dialog: its look, and member pointers to the controller's slider field and
  // change handler. A further volume control takes one more row in the loop, given a free height.
  struct Row {
    const char* icon;
    const char* caption;
    const char* name;
    float y;
    engine::Handle<engine::Slider> MenuButtonsManager::*field;
    void (MenuButtonsManager::*handler)();
  };
  // `y` is measured down from the card's top edge to the middle of the row. At -140 and -240 the
  // 64-unit icons cover -108 to -172 and -208 to -272, which leaves 36 between the rows.
  for (const Row& row : {Row{"music", "MUSIC", "musicSlider", -140, &MenuButtonsManager::musicSlider,
                             &MenuButtonsManager::setMusic},
                         Row{"speaker", "SOUND FX", "sfxSlider", -240, &MenuButtonsManager::sfxSlider,
                             &MenuButtonsManager::setSfx}}) {
    widgets::panel(*card, std::string(row.name) + "Icon", Layout::at({0, 1}, {44, row.y}, {64, 64}, {0, 0.5f}), palette::text,
          row.icon);
    label(*card, std::string(row.name) + "Label", Layout::at({0, 1}, {124, row.y}, {200, 50}, {0, 0.5f}), row.caption,
          32, palette::text, engine::TextAlign::Left);
    engine::Slider& s = slider(*card, row.name, Layout::at({1, 1}, {-44, row.y}, {340, 44}, {1, 0.5f}), 0, 1, 1,
                               palette::accent);
    // The field is filled before the listener is attached, so a handler never runs while the
    // controller lacks its slider. The slider also has its starting value of 1 by then, so
    // building the dialog does not count as a change by the player.
    menu.*row.field = s;
    // The handler is copied into the listener because `row` ends with the loop. The float is
    // ignored, as the handlers take no argument.
    s.onValueChanged.push_back([menu = Handle<MenuButtonsManager>(&menu), handler = row.handler](float) {
      if (menu) ((*menu).*handler)();
    });
  }
  onClick(button(*card, "resetMusicAndSfx", Layout::at({0.5f, 0}, {-160, 40}, {280, 96}, {0.5f, 0}), palette::plain,
                 "RESET", "", 38),
          menu, &MenuButtonsManager::resetMusicAndSfx);
  onClick(button(*card, "hideSettingsPanel", Layout::at({0.5f, 0}, {160, 40}, {280, 96}, {0.5f, 0}), palette::go,
                 "DONE", "", 38),
          menu, &MenuButtonsManager::hideSettingsPanel);
  // The counter is part of the card and so is seen only while the settings are open. The component
  // writes to the label it sits on.
  auto& fps = label(*card, "fpsDisplay", Layout::at({1, 0}, {-20, 12}, {140, 30}, {1, 0}), "", 20, palette::muted,
                    engine::TextAlign::Right);
  fps.gameObject().addComponent<FPSCounter>().fpsDisplay = fps;
}

void buildExitPanel(GameObject& canvas, MenuButtonsManager& menu) {
  GameObject* card = nullptr;
  GameObject& panel = dialog(canvas, "ExitPanel", "QUIT THE GAME?", {640, 360}, card);
  menu.ExitPanel = panel;
  label(*card, "ExitQuestion", Layout::at({0.5f, 0.5f}, {0, 10}, {560, 60}), "Your progress is saved.", 30,
        palette::muted);
  onClick(button(*card, "QuitGame", Layout::at({0.5f, 0}, {-140, 40}, {240, 100}, {0.5f, 0}), palette::danger, "YES",
                 "", 44),
          menu, &MenuButtonsManager::QuitGame);
  // The backdrop's button has no listener, so touching beside the card does not close the dialog;
  // this button is its way back to the menu.
  onClick(button(*card, "closeExitpanel", Layout::at({0.5f, 0}, {140, 40}, {240, 100}, {0.5f, 0}), palette::go, "NO",
                 "", 44),
          menu, &MenuButtonsManager::closeExitpanel);
}

void buildLoadingPanel(GameObject& canvas, MenuButtonsManager& menu) {
  GameObject& panel = widgets::panel(canvas, "LoadingPanel", Layout::fill(), palette::night);
  panel.getComponent<engine::Image>()->cornerRadius = 0;
  panel.addComponent<Button>();  // nothing below reacts while the level loads
  panel.setActive(false);
  // Nothing on this panel closes it. Once the controller opens it, it stays until the controller
  // closes it or the scene goes.
  menu.LoadingPanel = panel;
  label(panel, "LoadingTitle", Layout::at({0.5f, 0.5f}, {0, 100}, {900, 120}), "STUNTWAY", 96, palette::accent);
  label(panel, "LoadingText", Layout::at({0.5f, 0.5f}, {0, -60}, {360, 60}), "LOADING...", 40, palette::muted);
}
}  // namespace

// Controllers come first, since the panel functions take references to them and fill their fields;
// then the stage, whose cars the home panel needs; then the panels; and last the listener that
// needs both the select button and the strip entries.
void buildMainMenuScene(engine::Engine& engine) {
  // A run started here rather than at the loading scene still needs the progress store.
  if (!dataController::instance) engine.createObject("dataController").addComponent<dataController>();
  engine.createObject("ScreenResolution").addComponent<ScreenResolution>();
  // The controller wakes before the sound manager is enabled, so the sound manager hears its events.
  auto& menu = engine.createObject("MenuButtonsManager").addComponent<MenuButtonsManager>();
  buildSoundManager(engine);
  menu.adCallBackInstance = engine.createObject("AdCallBack").addComponent<AdCallBack>();
  std::vector<Handle<GameObject>> cars = buildShowroomStage(engine);
  auto& locks = engine.createObject("levelsLockingSystem").addComponent<levelsLockingSystem>();
  // The garage's logic has its own object instead of living on the garage panel, so closing the
  // panel does not switch it off.
  GameObject& garageRoot = engine.createObject("Garage");
  auto& carLocks = garageRoot.addComponent<carLockingSystem>();
  auto& garage = garageRoot.addComponent<carSelection>();

  GameObject& canvas = buildCanvas(engine);
  Button& select = buildHomePanel(canvas, menu, cars);
  std::vector<Handle<engine::RectTransform>> entries = buildLevelPanel(canvas, menu, locks);
  buildGaragePanel(canvas, menu, carLocks, garage);
  buildSettingsPanel(canvas, menu);
  buildExitPanel(canvas, menu);
  // Needs `VehicleSelectionPanel`, which `buildHomePanel` sets; called earlier, it would
  // dereference an empty handle.
  buildPromotionPanel(canvas, *menu.VehicleSelectionPanel);
  // Made after the other panels so that it lies over them; its touch-blocking button could not
  // cover a panel added to the canvas later.
  buildLoadingPanel(canvas, menu);

  // The strip opens scrolled to the chosen level.
  select.onClick.push_back([menu = Handle<MenuButtonsManager>(&menu), entries] {
    // This is the button's second listener: `buildHomePanel` already attached the one that opens
    // the level panel, so the scrolling comes after the opening. The entries are captured as a
    // copy, because the local list ends with this function.
    if (!menu || !dataController::instance) return;
    int level = dataController::instance->getSelectedLevel();
    // A stored level outside 0 to 29, or a card that no longer exists, leaves the strip where it
    // is.
    if (level >= 0 && level < static_cast<int>(entries.size()) && entries[level]) menu->SnapTo(*entries[level]);
  });
}

}  // namespace game
