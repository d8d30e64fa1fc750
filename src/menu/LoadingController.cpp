/*
 * Decides from the operating system text whether to store the ads-off setting, then holds the
 * loading scene for a moment before asking for the menu. The setting is written in awake, while
 * the online report and the timed load run in the routine begun by start.
 */
#include "menu/LoadingController.h"

#include "progress/StoredKeys.h"
#include <cctype>

#include "menu/MenuAdCalls.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

namespace game {

namespace {
constexpr int kAdsOffApiLevel = 27;
constexpr size_t kDigits = 3;

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::optional<int> LoadingController::apiLevel(const std::string& operatingSystem) {
  size_t dash = operatingSystem.find('-');
  size_t from = dash == std::string::npos ? 0 : dash + 1;
  // Three characters must follow the dash: "API-27 (x)" yields "27 " and so 27, while "API-27" is
  // one short and yields nothing.
  if (from + kDigits > operatingSystem.size()) return std::nullopt;
  std::string text = operatingSystem.substr(from, kDigits);
  // White space around the number and one leading sign are allowed.
  size_t i = 0, end = text.size();
  while (i < end && isSpace(text[i])) ++i;
  while (end > i && isSpace(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Blank text or a sign on its own is not a number.
  if (i == end) return std::nullopt;
  int value = 0;
  for (; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

void LoadingController::awake() {
  // An empty result never equals 27, so unreadable text leaves the stored setting as it was.
  if (apiLevel(engine::Device::operatingSystem()) == kAdsOffApiLevel) engine::prefs().setInt(keys::doNotShowAds.name, 1);
}

void LoadingController::start() { startRoutine(startGame()); }

engine::Routine LoadingController::startGame() {
  if (engine::Device::internetReachability() != engine::NetworkReachability::NotReachable) {
    menuAds::customEvent("InternetOn");
  }
  // LoadingAnimation fills its bar over 1.5 seconds by default, so change the two times together.
  co_await engine::waitForSeconds(kSecondsOnScreen);
  engineOf(*this).loadSceneAsync("MainMenu");
}

}  // namespace game
