#include "platform/device/Device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <thread>

#include "platform/core/Engine.h"

extern char** environ;

namespace engine {

namespace {
struct DeviceState {
  std::string os = "Linux";
  int memoryMB = 4096;
  int screenW = 1280, screenH = 720;
  NetworkReachability network = NetworkReachability::ViaLocalArea;
  std::string identifier = "com.stuntway.game";
  Resolution resolution;
  std::vector<std::string> opened;
  std::function<bool(const std::string&)> opener;
  std::vector<JavaCall> javaCalls;
  std::string clipboard;
  bool quit = false;
};

// The detected machine, kept so a fresh engine starts from the real values again.
DeviceState& detected() {
  static DeviceState state;
  return state;
}

DeviceState& state() {
  static Static<DeviceState> s;
  static bool seeded = [] {
    registerStaticReset([] { s = detected(); });
    return true;
  }();
  (void)seeded;
  return s.get();
}

bool launchWithoutShell(const std::string& url) {
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // Reap it in the background: the browser may take its time.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
}  // namespace

void Device::detect() {
  DeviceState& d = detected();
  utsname u{};
  if (uname(&u) == 0) d.os = std::string(u.sysname) + " " + u.release;
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) d.memoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      d.screenW = mode.w;
      d.screenH = mode.h;
    }
  }
  state() = d;
}

std::string Device::operatingSystem() { return state().os; }
void Device::setOperatingSystem(std::string text) { state().os = std::move(text); }
int Device::systemMemorySize() { return state().memoryMB; }
void Device::setSystemMemorySize(int megabytes) { state().memoryMB = megabytes; }
int Device::screenWidth() { return state().screenW; }
int Device::screenHeight() { return state().screenH; }
void Device::setScreenSize(int width, int height) {
  state().screenW = width;
  state().screenH = height;
}
NetworkReachability Device::internetReachability() { return state().network; }
void Device::setInternetReachability(NetworkReachability reachability) { state().network = reachability; }
std::string Device::identifier() { return state().identifier; }
void Device::setIdentifier(std::string id) { state().identifier = std::move(id); }

Resolution Device::currentResolution() { return state().resolution; }
void Device::setResolution(int width, int height, bool fullscreen) { state().resolution = {width, height, fullscreen}; }

bool Device::openURL(const std::string& url) {
  auto scheme = url.substr(0, url.find(':'));
  if (url.find(':') == std::string::npos || (scheme != "http" && scheme != "https" && scheme != "market")) {
    Debug::logError("refused to open '" + url + "': only http, https and market links are opened");
    return false;
  }
  state().opened.push_back(url);
  auto& opener = state().opener;
  return opener ? opener(url) : launchWithoutShell(url);
}
const std::vector<std::string>& Device::openedURLs() { return state().opened; }
void Device::setURLOpener(std::function<bool(const std::string&)> opener) { state().opener = std::move(opener); }

void Device::recordJavaCall(JavaCall call) { state().javaCalls.push_back(std::move(call)); }
const std::vector<JavaCall>& Device::javaCalls() { return state().javaCalls; }
void Device::setClipboard(std::string text) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
  state().clipboard = std::move(text);
}
const std::string& Device::clipboard() { return state().clipboard; }

void Device::quit() {
  state().quit = true;
  if (Engine::exists()) Engine::current().requestQuit();
}
bool Device::quitRequested() { return state().quit; }

}  // namespace engine
