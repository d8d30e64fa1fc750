#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include <unistd.h>

#include "app/AdCommands.h"
#include "app/CourseCommands.h"
#include "app/LevelShot.h"
#include "app/MemoryCommands.h"
#include "app/RecordsCommands.h"
#include "app/ScriptDriver.h"
#include "level/RunProof.h"
#include "level/gameManager.h"
#include "menu/MenuButtonsManager.h"
#include "menu/MenuWidgets.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlInput.h"
#include "platform/sdk/SimulatedSdks.h"
#include "platform/ui/UiInput.h"
#include "progress/StoredKeys.h"
#include "scenes/FpsOverlay.h"
#include "scenes/Scenes.h"
#include "scenes/course/Autopilot.h"
#include "scenes/course/RacingLine.h"
#include "vehicle/VehicleHooks.h"

namespace game {

namespace {
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void onSignal(int sig) {
  if (caughtSignal != 0) _exit(128 + sig);
  caughtSignal = sig;
}
}  // namespace

void App::installSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read of the script returns at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int App::pendingSignal() { return caughtSignal; }

App::App(const Options& options) : options_(options) {
  // The demo and a level's picture are not the player's game: they keep to a store of their own.
  const bool demo = (options_.headless && options_.script.empty()) || options_.levelShot;
  build(demo ? demoStorePath() : chosenStorePath());
}

std::filesystem::path App::chosenStorePath() const {
  return options_.prefsPath.empty() ? engine::PrefStore::defaultPath() : std::filesystem::path(options_.prefsPath);
}

// The demo is a show, not the player's game: without --prefs it plays on a
// store of its own that is thrown away afterwards.
std::filesystem::path App::demoStorePath() {
  if (!options_.prefsPath.empty()) return options_.prefsPath;
  if (demoDir_.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "stuntway-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the demo's store: " + std::string(std::strerror(errno)));
    demoDir_ = pattern;
  }
  return demoDir_ / "prefs.json";
}

void App::build(const std::filesystem::path& prefsPath) {
  engine_.reset();  // a fresh engine resets every static: the old one goes first
  engine_ = std::make_unique<engine::Engine>();
  engine::Engine& e = *engine_;
  e.log().echoToStderr = options_.logLevel == "debug";
  RunProof::program = RunProof::defaultProgram();
  RunProof::inBackground = !options_.headless;
  engine::Device::detect();
  // Headless runs (tests, automation) record the links they would open instead of starting a browser.
  if (options_.headless) engine::Device::setURLOpener([](const std::string&) { return true; });
  e.addSystem(std::make_unique<engine::UiInput>());
  // After the input system, so ad events follow control input in the same step.
  engine::installSimulatedSdks(e, {options_.headless, options_.adsFill, prefsPath.parent_path()});
  e.addSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Options{!options_.headless, options_.mute}));
  e.addSystem(std::make_unique<engine::PrefsSystem>(prefsPath));
  registerScenes(e);
  installVehicleHooks();
  e.loadScene("Loading");
  if (options_.fps) addFpsOverlay(e);
}

App::~App() {
  engine_->shutdown();
  engine_.reset();
  std::error_code ignored;
  if (!demoDir_.empty()) std::filesystem::remove_all(demoDir_, ignored);
}

bool App::frame(double dt) {
  engine_->frame(dt);
  return !engine_->quitRequested() && pendingSignal() == 0;
}

int App::stopStatus() const { return pendingSignal() != 0 ? 128 + pendingSignal() : 0; }

int App::run() {
  if (options_.levelShot) {
    // No display needed: the picture is drawn off screen when there is none.
    engine::gl::Window::drawOffscreenWithoutDisplay();
    if (!openWindow()) return 1;
    const int status = takeLevelShot(*this, *options_.levelShot - 1, options_.levelShotFile);
    engine_->shutdown();
    return status;
  }
  if (!options_.headless && !openWindow()) {
    if (!options_.script.empty()) return 1;
    // Built on the player's store, with nothing run yet: build again on the demo's.
    engine_->shutdown();
    build(demoStorePath());
    return runHeadlessDemo();
  }
  if (options_.headless && options_.script.empty()) return runHeadlessDemo();
  if (options_.level) {
    pressPlay(*options_.level - 1);
    // A script starts in the level; a window shows the loading cover, as after PLAY.
    if (!options_.script.empty()) runUntilLevelStarts();
  }
  if (!options_.script.empty()) return runScript();
  return runWindowed();
}

// A direct start goes through the menu's own PLAY, so it starts the level just
// as a player's press would: checkpoint cleared, banners as PLAY leaves them,
// "Game" loaded after the loading cover's wait.
void App::pressPlay(int levelIndex) {
  frame(kHeadlessFrameTime);  // the loading scene wakes the stores
  if (options_.car) engine::prefs().setInt(keys::mySelectedCar.name, *options_.car);  // the showroom opens on it
  engine_->loadScene("MainMenu");
  frame(kHeadlessFrameTime);
  // The menu has opened on the furthest unlocked level; the player picks this one.
  engine::prefs().setInt(keys::selectedLevel.name, levelIndex);
  if (MenuButtonsManager::instance) MenuButtonsManager::instance->playGame();
}

bool App::runUntilLevelStarts() {
  constexpr double kLimitSeconds = 10;
  for (double t = 0; t < kLimitSeconds; t += kHeadlessFrameTime) {
    if (gameManager::instance) return true;
    if (!frame(kHeadlessFrameTime)) return false;
  }
  return gameManager::instance.present();
}

bool App::openWindow() {
  try {
    engine::gl::Window::Options window;
    window.width = options_.width;
    window.height = options_.height;
    window.fullscreen = options_.fullscreen;
    window.vsync = options_.vsync;
    // The first frame is the loading screen's backdrop; its title follows once the UI is built.
    const engine::Color night = widgets::palette::night;
    window.backdrop = {night.r, night.g, night.b, 1};
    engine_->addSystem(std::make_unique<engine::RenderSystem>(window));
    return true;
  } catch (const std::exception& e) {
    std::cerr << "stuntway: no window (" << e.what() << ")" << (options_.script.empty() ? "; running the headless demo" : "")
              << "\n";
    return false;
  }
}

void App::addGameCommands(ScriptDriver& driver) {
  addAdCommands(driver);
  addCourseCommands(driver, *engine_);
  addRecordsCommands(driver);
  addMemoryCommands(driver);
}

int App::runScript() {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (options_.script != "-") {
    std::error_code ec;
    if (std::filesystem::is_directory(options_.script, ec)) {
      std::cerr << "stuntway: cannot read script '" << options_.script << "': it is a folder\n";
      return 2;
    }
    file.open(options_.script);
    if (!file) {
      std::cerr << "stuntway: cannot read script '" << options_.script << "': " << std::strerror(errno) << "\n";
      return 2;
    }
    in = &file;
  }
  ScriptDriver driver(*this, std::cout, std::cerr);
  addGameCommands(driver);
  return driver.run(*in, options_.script == "-" ? "<stdin>" : options_.script);
}

int App::runWindowed() {
  engine::RenderSystem& render = *engine::RenderSystem::current();
  engine::SdlInput input(render.window().sdlWindow());
  auto& ui = engine::UiInput::current();
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    auto events = input.poll(ui);
    if (events.quit) break;
    if (events.toggleFullscreen) render.window().toggleFullscreen();
    // The game hears a lost focus as a key, so it can pause itself as the pause button would.
    if (events.focusLost) {
      ui.queueKey("FocusLost", true);
      ui.queueKey("FocusLost", false);
    }
    Uint64 now = SDL_GetPerformanceCounter();
    // Whole microseconds: a recorded run keeps each frame's length in a byte or two.
    double dt = std::round(std::min(static_cast<double>(now - last) / ticks, kMaxFrameTime) * 1e6) / 1e6;
    last = now;
    if (!frame(dt)) break;
    // The frame-rate target paces play (a swap that waits for the screen leaves nothing to
    // wait for here; one that does not, as on a virtual display, would spin); --no-vsync
    // asks for every frame the machine can draw.
    int target = engine_->clock().targetFrameRate;
    if (options_.vsync && target > 0) {
      // A paced frame is shown at once; an unpaced one when the next is drawn, so the game's
      // own work of that next frame runs while the rasteriser finishes this one.
      render.present();
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
      if (spent < 1.0 / target) SDL_Delay(static_cast<Uint32>((1.0 / target - spent) * 1000));
    }
  }
  engine_->shutdown();
  return stopStatus();
}

int App::runHeadlessDemo() {
  // The autopilot drives the level to the finish and says how far it has come.
  constexpr double kDemoLimitSeconds = 180;
  const int level = options_.level.value_or(1);
  const std::string name = "level " + std::to_string(level) + ": ";
  pressPlay(level - 1);
  if (!runUntilLevelStarts()) {
    engine_->shutdown();
    return stopStatus();
  }
  Autopilot::ensure(*engine_).setDriving(true);
  int lastTenth = -1;
  for (double t = 0; t < kDemoLimitSeconds; t += kHeadlessFrameTime) {
    if (!frame(kHeadlessFrameTime)) break;
    if (engine_->log().contains("Selected level on trigger in level complete")) {
      std::cout << name << "finished after " << static_cast<int>(engine_->clock().time) << " s of game time\n";
      break;
    }
    RacingLine* line = engine_->findObjectOfType<RacingLine>();
    if (!line || !Autopilot::instance.present() || line->length() <= 0) continue;
    int tenth = static_cast<int>(10 * Autopilot::instance->along() / line->length());
    if (tenth > lastTenth && tenth < 10) {
      lastTenth = tenth;
      std::cout << name << tenth * 10 << "% of the course\n" << std::flush;
    }
  }
  engine_->shutdown();
  return stopStatus();
}

}  // namespace game
