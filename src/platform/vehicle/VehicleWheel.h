#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {

class AudioSource;
class VehicleController;

// One wheel of a car, on its own object under the car. The car's suspension ray
// hangs from where the wheel sits when it wakes (its hub at rest). Every physics
// step the car writes back the wheel's state, and the wheel moves its object to
// match (suspension travel, steering, spin), which is what the renderer draws.
class VehicleWheel : public Component {
 public:
  // The wheel that woke most recently.
  static inline StaticHandle<VehicleWheel> instance;

  bool steered = false;  // front wheels steer
  bool powered = false;  // driven wheels take the engine's pull
  float radius = 0.36f;
  Vec3 mountPosition{};  // hub at rest, in the car's frame; read from the transform on wake

  // The car's skid sound, one per car: the first wheel to start makes it.
  Handle<AudioSource> skidSound;

  // State the car writes each step.
  bool grounded = false;
  float spinDegrees = 0;   // rolling angle about the axle
  float steerDegrees = 0;  // positive turns right
  float suspensionCompression = 0;  // metres above rest
  float slip = 0;          // 0 gripping .. 1 sliding
  Vec3 contactPoint{};

  VehicleController* vehicle() const { return vehicle_.get(); }

  void awake() override;
  void start() override;
  void describe(Json& out) const override;

  // Called by the car after each step.
  void showPose(float suspensionLength, float restLength);

 private:
  Handle<VehicleController> vehicle_;
};

}  // namespace engine
