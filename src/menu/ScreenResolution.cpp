#include "menu/ScreenResolution.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"

namespace game {

void ScreenResolution::awake() {
  // Later copies (the menu has one too) go, so the resolution is lowered once per run.
  if (instance.present()) {
    engineOf(*this).destroy(gameObject());
    return;
  }
  engineOf(*this).dontDestroyOnLoad(gameObject());
  instance = this;
  engine::Time::setTargetFrameRate(60);
  const int memory = engine::Device::systemMemorySize();
  double factor = 0;
  if (memory <= 1024) {
    factor = 0.5;
  } else if (memory <= 2048) {
    factor = 0.7;
  } else {
    return;
  }
  // Truncated toward zero in double precision: 720 x 0.7 gives 503.
  const int width = static_cast<int>(engine::Device::screenWidth() * factor);
  const int height = static_cast<int>(engine::Device::screenHeight() * factor);
  engine::Device::setResolution(width, height, true);
}

}  // namespace game
