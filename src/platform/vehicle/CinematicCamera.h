#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {

class GameObject;

// A camera rig for slow-motion jumps: it circles its target slowly and the
// driving camera, in cinematic mode, sits on it looking at the car.
class CinematicCamera : public Component {
 public:
  float targetFieldOfView = 38;
  Handle<GameObject> target;  // the car; the driving camera fills it in
  float orbitRadius = 9;
  float orbitHeight = 2.5f;
  float orbitSpeed = 22;  // degrees per second

  void update() override;

 private:
  bool orbiting_ = false;
  float angle_ = 0;
};

}  // namespace engine
