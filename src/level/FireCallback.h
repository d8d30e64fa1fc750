#pragma once
// A fire emitter whose particles set the car alight: a particle hitting the car
// plays the car's own fire effect.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/fx/ParticleSystem.h"

namespace game {

class FireCallback : public engine::Component {
 public:
  engine::Handle<engine::GameObject> car;              // the object tagged "startPoint"
  engine::Handle<engine::ParticleSystem> carParticles;  // the car's own effect

  void awake() override;
  void onParticleCollision(engine::GameObject& other) override;

 private:
  void findCar();
};

}  // namespace game
