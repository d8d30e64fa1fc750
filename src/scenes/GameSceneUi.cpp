/*
 * Builds the driving scene's interface on a canvas and wires it in two directions. Outwards, each
 * function stores what it makes in the level controller's fields and cut-scene slots or in the
 * dashboard, so that those can show, hide and fill it. Inwards, buttons and sliders call the
 * controller through the listener made by `bind`, while pedals, steering and nitro reach the cars
 * through HudController components. The roots made here are left switched off, so nothing shows
 * until something holding them turns them on.
 */
#include "scenes/GameSceneUi.h"

#include <string>
#include <vector>

#include "level/GhostRecorder.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/HudController.h"
#include "scenes/RunHud.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;

namespace {

constexpr Color kPanelColor = Color::rgb(16, 24, 48, 0.88f);
constexpr Color kButtonColor = Color::rgb(255, 176, 32);
constexpr Color kControlColor = Color::rgb(255, 255, 255, 0.8f);
constexpr Color kNitroColor = Color::rgb(40, 190, 255, 0.9f);

using Handler = void (gameManager::*)();

// A control's listener: the level controller's handler, while the controller is there.
// The run's recording notes the buttons that change how the run unfolds.
std::function<void()> bind(Handle<gameManager> level, Handler handler) {
  // `replayedButton` is asked once, when the listener is made, and its answer travels in the
  // capture; a handler without one leaves no mark in the recording. The press is noted before the
  // handler runs, and is noted even if the controller has gone, since the two checks are
  // independent.
  return [level, handler, replayed = replayedButton(handler)] {
    if (replayed) GhostRecorder::notePressed(*replayed);
    if (level) (level.get()->*handler)();
  };
}

}  // namespace

void buildDrivingInterface(UiBuilder& ui, GameObject& canvas, gameManager& gm, Handle<gameManager> level) {
  GameObject& gameUi = ui.full("GameUI", canvas);
  gameUi.setActive(false);  // the level switches it on when it starts
  gm.GameUI = &gameUi;
  // The controls get the whole list of cars, not one chosen car, so `carsTimeline` must be filled
  // before this function runs. A car added to it later would not be reached by these buttons.
  std::vector<Handle<GameObject>> cars(gm.carsTimeline.begin(), gm.carsTimeline.end());
  auto control = [&](const char* name, GameObject& parent, Vec2 anchor, Vec2 at, const char* sprite,
                     Color color = kControlColor) -> engine::HudController& {
    // The button knows nothing of its purpose yet: the caller has to set one of the role flags
    // (gas, brake, steer, nitro) on the returned component.
    engine::Button& b = ui.button(name, parent, anchor, at, {150, 150}, sprite, color);
    auto& hud = b.gameObject().addComponent<engine::HudController>();
    hud.cars = cars;
    return hud;
  };
  GameObject& pedals = ui.full("PedalControls", gameUi);
  // Places are measured from the anchored corner, so the pedals stay at the right edge whatever
  // the width. Buttons 150 wide, centred at -110 and -280, span -185 to -35 and -355 to -205,
  // which leaves 20 units between them. The steering arrows mirror this on the left.
  engine::HudController& gas = control("gasPedal", pedals, {1, 0}, {-110, 120}, "gas_pedal");
  gas.isGas = true;
  control("brakePedal", pedals, {1, 0}, {-280, 110}, "brake_pedal").isBrake = true;
  GameObject& steering = ui.full("SteerControls", gameUi);
  control("steerLeft", steering, {0, 0}, {110, 110}, "arrow_left").isSteerLeft = true;
  control("steerRight", steering, {0, 0}, {280, 110}, "arrow_right").isSteerRight = true;

  GameObject& dashboardObject = ui.rect("Dashboard", gameUi, {0.5f, 0}, {0, 70}, {260, 110});
  ui.image(dashboardObject, "", Color::rgb(0, 0, 0, 0.45f));
  auto& dashboard = dashboardObject.addComponent<engine::DashboardDisplay>();
  dashboard.speedLabel = &ui.label("SpeedText", dashboardObject, {0.5f, 0.5f}, {-30, 10}, {160, 60}, "0", 48);
  dashboard.gearLabel = &ui.label("GearText", dashboardObject, {0.5f, 0.5f}, {90, 10}, {60, 60}, "1", 36);
  ui.label("UnitText", dashboardObject, {0.5f, 0.5f}, {-30, -35}, {160, 30}, "KM/H", 20);
  // Over the gas pedal, for the cars that have nitro: the button and the tank's gauge.
  GameObject& nitro = ui.full("NitroControls", gameUi);
  // Centred at 300, the button spans 225 to 375, clear of the gas pedal that ends at 195; the
  // gauge at 395 starts just above it. Both sit in one group so that a single switch hides them
  // together.
  engine::HudController& nitroButton = control("nitroButton", nitro, {1, 0}, {-110, 300}, "", kNitroColor);
  nitroButton.isNitro = true;
  ui.label("Label", nitroButton.gameObject(), {0.5f, 0.5f}, {0, 0}, {150, 150}, "NITRO", 30);
  auto& nitroGauge = ui.slider("nitroGauge", nitro, {1, 0}, {-110, 395}, {150, 24});
  // The gauge only reports. If it could be dragged, it would show an amount the tank does not
  // hold.
  nitroGauge.interactable = false;
  nitroGauge.gameObject().getComponent<engine::Image>()->color = kNitroColor;
  nitro.setActive(false);  // the dashboard shows them for a car with nitro
  dashboard.nitroControls = &nitro;
  dashboard.nitroGauge = &nitroGauge;

  // The button floats above the dashboard's top edge but is its child, so hiding the dashboard
  // hides it too, whatever its own switch says.
  auto& restart = ui.button("restartBtn", dashboardObject, {0.5f, 1}, {0, 60}, {200, 70}, "", kButtonColor,
                            bind(level, &gameManager::RespawnCar), "RESPAWN");
  restart.gameObject().setActive(false);  // the dashboard shows it when the car is stuck
  dashboard.restartBtn = &restart.gameObject();

  GameObject& startHint = ui.rect("StartHint", gameUi, {0.5f, 0.5f}, {0, -60}, {700, 60});
  ui.text(startHint, "HOLD THE GAS PEDAL TO DRIVE", 30);
  // Its job is done at the first press; a level that starts over shows it again.
  gas.button()->onPointerDown.push_back([hint = Handle<GameObject>(&startHint)] {
    if (hint) hint->setActive(false);
  });
  ui.button("pauseButton", gameUi, {1, 1}, {-60, -60}, {80, 80}, "pause", kControlColor, bind(level, &gameManager::pauseButton));
  auto& progress = ui.slider("slider", gameUi, {0.5f, 1}, {0, -40}, {520, 22});
  progress.interactable = false;
  gm.slider = &progress;
  gm.levelNbrText = &ui.label("levelNbrText", gameUi, {0, 1}, {130, -45}, {240, 50}, "LEVEL 1", 34);
  gm.scoreText = &ui.label("scoreText", gameUi, {0, 1}, {130, -95}, {240, 44}, "", 28);

  // These four get a slot each, so the controller can bring them in one at a time while GameUI
  // itself is on. The nitro group gets none, because its visibility belongs to the dashboard.
  setCut(gm, gameManager::kPedals, pedals);
  setCut(gm, gameManager::kSteering, steering);
  setCut(gm, gameManager::kDashboard, dashboardObject);
  setCut(gm, gameManager::kStartHint, startHint);
}

void buildCutSceneOverlay(UiBuilder& ui, GameObject& canvas, gameManager& gm, Handle<gameManager> level) {
  GameObject& letterbox = ui.full("LetterboxBars", canvas);
  // Thin enough that the level number and score under the top edge stay readable.
  ui.image(ui.rect("TopBar", letterbox, {0.5f, 1}, {0, -30}, {4000, 60}), "", Color::black()).cornerRadius = 0;
  // A bar 60 high, centred 30 from the edge, lies flush with it. The width of 4000 reaches past
  // both sides of a narrower canvas, so wide screens show no gap.
  ui.image(ui.rect("BottomBar", letterbox, {0.5f, 0}, {0, 30}, {4000, 60}), "", Color::black()).cornerRadius = 0;
  letterbox.setActive(false);
  setCut(gm, gameManager::kLetterbox, letterbox);
  // The button hangs on the canvas, not under the letterbox, and has its own slot, so it can
  // appear and vanish apart from the bars.
  auto& skip = ui.button("skipCutScene", canvas, {1, 0}, {-120, 45}, {200, 64}, "", kButtonColor,
                         bind(level, &gameManager::skipCutScene), "SKIP");
  skip.gameObject().setActive(false);
  setCut(gm, gameManager::kSkipButton, skip.gameObject());
}

void buildPanels(UiBuilder& ui, GameObject& canvas, gameManager& gm, Handle<gameManager> level) {
  // Shared by the pause and completion panels; `y` is the height of the row from the panel's
  // middle. Restarting here goes to `RestartButton`, a different handler from the dashboard's
  // `RespawnCar`.
  auto leavingButtons = [&](GameObject& panel, float y) {
    ui.button("homeButton", panel, {0.5f, 0.5f}, {-110, y}, {110, 110}, "home", kButtonColor, bind(level, &gameManager::homeButton));
    ui.button("RestartButton", panel, {0.5f, 0.5f}, {110, y}, {110, 110}, "restart", kButtonColor,
              bind(level, &gameManager::RestartButton));
  };

  GameObject& pausePanel = ui.full("levelPausePanel", canvas);
  ui.image(pausePanel, "", kPanelColor).cornerRadius = 0;  // it covers the whole screen
  ui.label("Title", pausePanel, {0.5f, 0.5f}, {0, 230}, {600, 80}, "PAUSED", 56);
  ui.button("ResumeButton", pausePanel, {0.5f, 0.5f}, {0, 110}, {120, 120}, "play", kButtonColor, bind(level, &gameManager::ResumeButton));
  leavingButtons(pausePanel, -10);
  // The volume rows stay right of the large banner's bottom-left corner.
  ui.image(ui.rect("MusicIcon", pausePanel, {0.5f, 0.5f}, {-130, -130}, {50, 50}), "music", Color::white());
  ui.label("MusicLabel", pausePanel, {0.5f, 0.5f}, {-35, -130}, {130, 44}, "MUSIC", 28);
  auto& music = ui.slider("musicSlider", pausePanel, {0.5f, 0.5f}, {220, -130}, {340, 30});
  // The slider's new value is dropped because the handler takes no argument. The controller is
  // given the slider itself below, so `musicSlider` and `sfxSlider` must stay assigned for these
  // handlers to have a value to read.
  music.onValueChanged.push_back([set = bind(level, &gameManager::setMusic)](float) { set(); });
  ui.image(ui.rect("SfxIcon", pausePanel, {0.5f, 0.5f}, {-130, -200}, {50, 50}), "speaker", Color::white());
  ui.label("SfxLabel", pausePanel, {0.5f, 0.5f}, {-35, -200}, {130, 44}, "EFFECTS", 28);
  auto& sfx = ui.slider("sfxSlider", pausePanel, {0.5f, 0.5f}, {220, -200}, {340, 30});
  sfx.onValueChanged.push_back([set = bind(level, &gameManager::setSfx)](float) { set(); });
  pausePanel.setActive(false);
  gm.levelPausePanel = &pausePanel;
  gm.musicSlider = &music;
  gm.sfxSlider = &sfx;

  GameObject& completePanel = ui.full("levelCompletePanel", canvas);
  ui.image(completePanel, "", kPanelColor).cornerRadius = 0;
  ui.label("Title", completePanel, {0.5f, 0.5f}, {0, 220}, {700, 80}, "LEVEL COMPLETE", 56);
  gm.appreciationText = &ui.label("appreciationText", completePanel, {0.5f, 0.5f}, {0, 120}, {800, 70}, "", 44);
  ui.button("NextButton", completePanel, {0.5f, 0.5f}, {0, -10}, {120, 120}, "next", kButtonColor, bind(level, &gameManager::NextButton));
  leavingButtons(completePanel, -150);
  completePanel.setActive(false);
  gm.levelCompletePanel = &completePanel;

  // The cover carries no control, so the player cannot dismiss it; closing it is up to the holder
  // of `LoadingScreen`.
  GameObject& loading = ui.full("LoadingScreen", canvas);
  ui.image(loading, "", Color::rgb(8, 10, 20)).cornerRadius = 0;
  ui.label("LoadingText", loading, {0.5f, 0.5f}, {0, 0}, {360, 80}, "LOADING...", 48);
  loading.setActive(false);
  gm.LoadingScreen = &loading;
}

}  // namespace game
