/*
 * The frame update and the scene binding both start a short routine that sets one random offset.
 */
#include "level/cameraShake.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace game {

void cameraShake::update() { startRoutine(shake(kFrameMagnitude)); }

void cameraShake::StartShake(float duration, float magnitude) {
  (void)duration;
  startRoutine(shake(magnitude));
}

engine::Routine cameraShake::shake(float magnitude) {
  const float x = engine::Random::range(-0.5f, 0.5f) * magnitude;
  const float y = engine::Random::range(-0.5f, 0.5f) * magnitude;
  // Replaces the position instead of adding to it, so offsets do not pile up.
  transform().setLocalPosition({x, y, 0});
  co_await engine::nextFrame();
}

}  // namespace game
