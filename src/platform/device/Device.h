#pragma once
// What the game learns about the machine it runs on, and the few things it asks
// of it. Every value can be set by tests and the script driver.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Statics.h"

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

struct Resolution {
  int width = 0, height = 0;
  bool fullscreen = false;
  bool operator==(const Resolution&) const = default;
};

// Calls into the phone's Java runtime, recorded: the desktop has none, so the
// bridge keeps what it was asked, and a shared text goes to the clipboard.
struct JavaCall {
  std::string kind;  // "new", "static", "call"
  std::string target;
  std::string member;
  std::vector<std::string> arguments;
};

class Device {
 public:
  // Reads the real machine: OS text, memory, screen size.
  static void detect();

  static std::string operatingSystem();
  static void setOperatingSystem(std::string text);
  static int systemMemorySize();  // MB
  static void setSystemMemorySize(int megabytes);
  static int screenWidth();
  static int screenHeight();
  static void setScreenSize(int width, int height);
  static NetworkReachability internetReachability();
  static void setInternetReachability(NetworkReachability reachability);
  static std::string identifier();  // the application id
  static void setIdentifier(std::string id);

  // The resolution the 3D view renders at (0 x 0 until set).
  static Resolution currentResolution();
  static void setResolution(int width, int height, bool fullscreen);

  // Opens a link in the system's browser or store: only http, https and market
  // links, handed to xdg-open without a shell. False when the link was refused,
  // xdg-open is missing or it reported failure (no handler for a market link).
  static bool openURL(const std::string& url);
  // Every link passed on to the opener, in order.
  static const std::vector<std::string>& openedURLs();
  struct LinkOpen {
    std::string url;
    bool opened = false;
  };
  // Every link asked for, refused ones included, with whether it opened.
  static const std::vector<LinkOpen>& linkOpens();
  // Replaces how links are opened (tests and headless runs record only).
  static void setURLOpener(std::function<bool(const std::string&)> opener);
  // While set, every open fails, as on a desktop with no browser or store.
  static void setLinkFailure(bool failing);

  static void recordJavaCall(JavaCall call);
  static const std::vector<JavaCall>& javaCalls();
  static void setClipboard(std::string text);
  static const std::string& clipboard();

  static void quit();
  static bool quitRequested();
};

}  // namespace engine
