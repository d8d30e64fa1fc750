/*
 * Forwards every call to the clock of the current engine, fetched anew each time, so a change of
 * engine takes effect at once.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
Clock& clock() { return Engine::current().clock(); }
}  // namespace

float Time::timeScale() { return clock().timeScale; }
// A negative scale is stored as 0, so this setter never leaves the clock with a scale below zero.
void Time::setTimeScale(float scale) { clock().timeScale = scale < 0 ? 0 : scale; }
double Time::time() { return clock().time; }
float Time::deltaTime() {
  const Clock& c = clock();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
double Time::realtimeSinceStartup() { return clock().realtimeSinceStartup; }
float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
void Time::setFixedDeltaTime(float step) {
  // Zero and negative steps are ignored and the previous step stays.
  if (step > 0) clock().fixedDeltaTime = step;
}
std::uint64_t Time::frameCount() { return clock().frameCount; }
int Time::targetFrameRate() { return clock().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { clock().targetFrameRate = fps; }

}  // namespace engine
