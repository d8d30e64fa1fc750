#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "app/AdCommands.h"
#include "app/Autopilot.h"
#include "app/ScriptDriver.h"
#include "platform/audio/AudioSystem.h"
#include "platform/sdk/SimulatedSdks.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlInput.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiInput.h"
#include "progress/StoredKeys.h"
#include "scenes/FpsOverlay.h"
#include "scenes/Scenes.h"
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

App::App(const Options& options) : options_(options), engine_(std::make_unique<engine::Engine>()) {
  engine::Engine& e = *engine_;
  e.log().echoToStderr = options_.logLevel == "debug";
  engine::Device::detect();
  // Headless runs (tests, automation) record the links they would open instead of starting a browser.
  if (options_.headless) engine::Device::setURLOpener([](const std::string&) { return true; });
  std::filesystem::path prefsPath = options_.prefsPath.empty() ? engine::PrefStore::defaultPath() : std::filesystem::path(options_.prefsPath);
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
}

bool App::frame(double dt) {
  engine_->frame(dt);
  return !engine_->quitRequested() && pendingSignal() == 0;
}

int App::stopStatus() const { return pendingSignal() != 0 ? 128 + pendingSignal() : 0; }

int App::run() {
  if (options_.level) {
    // A direct start: the loading scene wakes the stores, then the level replaces it.
    frame(kHeadlessFrameTime);
    engine::prefs().setInt(keys::selectedLevel.name, *options_.level - 1);
    if (options_.car) engine::prefs().setInt(keys::mySelectedCar.name, *options_.car);
    engine_->loadScene("Game");
  }
  if (!options_.headless && !openWindow()) {
    if (!options_.script.empty()) return 1;
    return runHeadlessDemo();
  }
  if (!options_.script.empty()) return runScript();
  return options_.headless ? runHeadlessDemo() : runWindowed();
}

bool App::openWindow() {
  try {
    engine::gl::Window::Options window;
    window.width = options_.width;
    window.height = options_.height;
    window.fullscreen = options_.fullscreen;
    window.vsync = options_.vsync;
    engine_->addSystem(std::make_unique<engine::RenderSystem>(window));
    return true;
  } catch (const std::exception& e) {
    std::cerr << "stuntway: no window (" << e.what() << ")" << (options_.script.empty() ? "; running the headless demo" : "")
              << "\n";
    return false;
  }
}

int App::runScript() {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (options_.script != "-") {
    file.open(options_.script);
    if (!file) {
      std::cerr << "stuntway: cannot read script '" << options_.script << "': " << std::strerror(errno) << "\n";
      return 2;
    }
    in = &file;
  }
  ScriptDriver driver(*this, std::cout, std::cerr);
  addAdCommands(driver);
  addCourseCommands(driver, *engine_);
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
    double dt = std::min(static_cast<double>(now - last) / ticks, kMaxFrameTime);
    last = now;
    if (!frame(dt)) break;
    int target = engine_->clock().targetFrameRate;
    if (!options_.vsync && target > 0) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
      if (spent < 1.0 / target) SDL_Delay(static_cast<Uint32>((1.0 / target - spent) * 1000));
    }
  }
  engine_->shutdown();
  return stopStatus();
}

int App::runHeadlessDemo() {
  // The autopilot drives level 1 to the finish and says how far it has come.
  constexpr double kDemoLimitSeconds = 180;
  for (int i = 0; i < 3 && frame(kHeadlessFrameTime); ++i) {
  }
  engine::prefs().setInt(keys::selectedLevel.name, 0);
  engine_->loadScene("Game");
  Autopilot::ensure(*engine_).setDriving(true);
  int lastTenth = -1;
  for (double t = 0; t < kDemoLimitSeconds; t += kHeadlessFrameTime) {
    if (!frame(kHeadlessFrameTime)) break;
    if (engine_->log().contains("Selected level on trigger in level complete")) {
      std::cout << "level 1: finished after " << static_cast<int>(engine_->clock().time) << " s of game time\n";
      break;
    }
    RacingLine* line = engine_->findObjectOfType<RacingLine>();
    if (!line || !Autopilot::instance.present() || line->length() <= 0) continue;
    int tenth = static_cast<int>(10 * Autopilot::instance->along() / line->length());
    if (tenth > lastTenth && tenth < 10) {
      lastTenth = tenth;
      std::cout << "level 1: " << tenth * 10 << "% of the course\n" << std::flush;
    }
  }
  engine_->shutdown();
  return stopStatus();
}

}  // namespace game
