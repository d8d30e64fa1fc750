/*
 * Holds one live record of machine facts and recorded requests that the getters and setters share.
 * detect() fills a separate copy with the real values and assigns it to the live record;
 * resetAllStatics() later restores the live record from that copy, dropping what setters and calls
 * had added. openURL() checks the scheme, hands the link to the installed opener or to xdg-open,
 * and records the outcome.
 */
#include "platform/device/Device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/device/ProcessEnvironment.h"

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
  std::vector<Device::LinkOpen> linkOpens;
  std::function<bool(const std::string&)> opener;
  bool linkFailure = false;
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
  // Constructing s has already registered its own reset, so on a reset the built-in defaults come
  // back first and this callback then replaces them with the detected values. In the other order
  // the defaults would win.
  static bool seeded = [] {
    registerStaticReset([] { s = detected(); });
    return true;
  }();
  (void)seeded;
  return s.get();
}

// xdg-open answers within moments whether it found a handler (it exits non-zero
// when none takes the link); a browser started in its place may keep it running,
// and then the link counts as opened and the process is reaped in the background.
constexpr auto kOpenerAnswerTime = std::chrono::milliseconds(1500);

// Passes the link as a single argument, so no shell interprets characters such as & in it. Blocks
// the caller until xdg-open exits or the answer time runs out.
bool launchWithoutShell(const std::string& url) {
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  ChildEnvironment environment;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environment.get()) != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + kOpenerAnswerTime;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Without this wait the ended child would stay a zombie; the detached thread spares the caller
  // from waiting for it.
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
  // Multiplied as long long before dividing: 4194304 pages of 4096 bytes give 16384 MB.
  if (pages > 0 && pageSize > 0) d.memoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  // The display can be asked only once SDL video is up; before that the size stays as it was, 1280
  // x 720 at first.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      d.screenW = mode.w;
      d.screenH = mode.h;
    }
  }
  // Replaces the whole record, so an opener, link history or clipboard text set earlier is lost;
  // call detect() before the setters.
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
  DeviceState& d = state();
  auto scheme = url.substr(0, url.find(':'));
  // Without a colon, substr() returns the whole text, so a bare "https" would pass as a scheme;
  // hence the separate test for npos.
  if (url.find(':') == std::string::npos || (scheme != "http" && scheme != "https" && scheme != "market")) {
    Debug::logError("refused to open '" + url + "': only http, https and market links are opened");
    d.linkOpens.push_back({url, false});
    return false;
  }
  d.opened.push_back(url);
  // When linkFailure is set, neither the opener nor xdg-open runs, though the link is already
  // listed in opened.
  bool opened = !d.linkFailure && (d.opener ? d.opener(url) : launchWithoutShell(url));
  d.linkOpens.push_back({url, opened});
  return opened;
}
const std::vector<std::string>& Device::openedURLs() { return state().opened; }
const std::vector<Device::LinkOpen>& Device::linkOpens() { return state().linkOpens; }
void Device::setURLOpener(std::function<bool(const std::string&)> opener) { state().opener = std::move(opener); }
void Device::setLinkFailure(bool failing) { state().linkFailure = failing; }

void Device::recordJavaCall(JavaCall call) { state().javaCalls.push_back(std::move(call)); }
const std::vector<JavaCall>& Device::javaCalls() { return state().javaCalls; }
void Device::setClipboard(std::string text) {
  // SDL must get the text before the move below gives it away; without SDL video only the recorded
  // copy is kept.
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
