#pragma once
// The loading scene's controller: switches ads off for good on devices of
// platform API level 27, reports that the device is online, and after a moment
// loads the main menu.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace game {

class LoadingController : public engine::Component {
 public:
  static constexpr double kSecondsOnScreen = 1.5;

  void awake() override;
  void start() override;

  // The number in the three characters after the first "-" of the OS text
  // (the first three characters when there is no "-"); empty when they are
  // not a number.
  static std::optional<int> apiLevel(const std::string& operatingSystem);

 private:
  engine::Routine startGame();
};

}  // namespace game
