#include "menu/FPSCounter.h"

#include <charconv>

#include "platform/core/Time.h"

namespace game {

void FPSCounter::update() {
  if (!fpsDisplay.present()) return;
  float fps = 1.0f / engine::Time::unscaledDeltaTime();
  // Shortest form that reads back as the same float: 1 / 0.0167 shows 59.88024.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, fps);
  if (error == std::errc{}) fpsDisplay->text.assign(buffer, end);
}

}  // namespace game
