#include "scenes/LoadingScene.h"

#include <string>

#include "menu/LoadingAnimation.h"
#include "menu/LoadingController.h"
#include "menu/MenuWidgets.h"
#include "menu/ScreenResolution.h"
#include "menu/levelsLockingSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Debug.h"
#include "progress/dataController.h"

#include "ads/AdsController.h"
#include "ads/Analyticsmanager.h"

namespace game {

namespace {
using engine::GameObject;
using engine::Vec2;
using namespace widgets;

// The title over drifting bands and a bar that fills in the 1.5 s the screen is up.
void buildTitleScreen(engine::Engine& engine) {
  GameObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<engine::RectTransform>().fill();
  canvas.addComponent<engine::Canvas>();
  GameObject& background = panel(canvas, "LoadingBackground", Layout::fill(), palette::night);
  background.getComponent<engine::Image>()->cornerRadius = 0;
  auto& animation = background.addComponent<LoadingAnimation>();
  constexpr int kBands = 7;
  animation.bandSpacing = 1600.0f / kBands;
  for (int i = 0; i < kBands; ++i) {
    float shade = i % 2 == 0 ? 0.05f : 0.03f;
    GameObject& band = panel(background, "Band" + std::to_string(i),
                             Layout{{0, 0}, {0, 1}, {0, 0.5f}, {animation.bandSpacing * i, 0}, {120, 0}},
                             {1, 1, 1, shade});
    band.getComponent<engine::Image>()->cornerRadius = 0;
    animation.bands.emplace_back(band.getComponent<engine::RectTransform>());
  }
  label(canvas, "GameTitle", Layout::at({0.5f, 0.5f}, {0, 70}, {1000, 150}), "STUNTWAY", 128, palette::accent);
  label(canvas, "Tagline", Layout::at({0.5f, 0.5f}, {0, -30}, {900, 50}), "THREE CARS  -  THIRTY STUNT LEVELS", 32,
        palette::muted);
  GameObject& bar = panel(canvas, "LoadingBar", Layout::at({0.5f, 0.5f}, {0, -130}, {animation.progressWidth, 18}),
                          palette::card);
  bar.getComponent<engine::Image>()->cornerRadius = 9;
  GameObject& fill = panel(bar, "LoadingBarFill", Layout{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, palette::accent);
  fill.getComponent<engine::Image>()->cornerRadius = 9;
  animation.progressFill = fill.getComponent<engine::RectTransform>();
  animation.fillSeconds = LoadingController::kSecondsOnScreen;
}
// The ad service and the analytics manager, made once here and kept for the run.
void buildRunServices(engine::Engine& engine) {
  engine.createObject("Analyticsmanager").addComponent<Analyticsmanager>();
  try {
    auto ids = Ad_Ids::asset();
    engine.createObject("AdsController").addComponent<AdsController>().adIds = std::move(ids);
  } catch (const std::exception& e) {
    // Without its record the service cannot be set up; the game runs on without ads.
    engine::Debug::logError(std::string("no ad service this run: ") + e.what());
  }
}
}  // namespace

void buildLoadingScene(engine::Engine& engine) {
  engine.createObject("dataController").addComponent<dataController>();
  engine.createObject("ScreenResolution").addComponent<ScreenResolution>();
  // Kept across loads so that a level started straight from the command line can
  // unlock the next level; the menu's own copy takes over when the menu wakes.
  engine.createObject("levelsLockingSystem").addComponent<levelsLockingSystem>();
  buildRunServices(engine);
  engine.createObject("LoadingController").addComponent<LoadingController>();
  buildTitleScreen(engine);
}

}  // namespace game
