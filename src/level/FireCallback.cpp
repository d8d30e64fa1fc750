#include "level/FireCallback.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace game {

void FireCallback::awake() { findCar(); }

void FireCallback::findCar() {
  engine::GameObject* found = engineOf(*this).findWithTag("startPoint");
  car = found;
  carParticles = found ? found->getComponent<engine::ParticleSystem>() : nullptr;
  if (!found) return;
  if (carParticles) carParticles->stop();
  engine::Debug::log(found->tag);
}

void FireCallback::onParticleCollision(engine::GameObject& other) {
  if (other.tag != "Player") return;
  // The course wakes before the driven car is switched on: take the car that is on now.
  if (!car || !car->activeInHierarchy()) findCar();
  engine::Debug::log("Trigger Working");
  if (carParticles) carParticles->play();
  engine::Debug::log("particle should start");
}

}  // namespace game
