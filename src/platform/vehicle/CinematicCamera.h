#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;

// A camera rig for slow-motion jumps: a crane that rides high behind the car,
// a little to one side, looking down the car's line of travel, so the road
// ahead and the landing stay in the picture. The driving camera, in cinematic
// mode, sits on it.
class CinematicCamera : public Component {
 public:
  float targetFieldOfView = 38;
  Handle<GameObject> target;  // the car; the driving camera fills it in
  float behind = 11;     // metres back along the line of travel
  float above = 4.5f;    // metres over the car
  float aside = 2.5f;    // metres to the right, so the car is not seen square from behind
  float lookAhead = 14;  // the point looked at, this far ahead of the car
  float followRate = 4;  // how quickly it closes on where it wants to be

  // Takes `car` as target and puts the rig where it frames the car now, at once:
  // a rig left where it was would show (and test for a clear view from) a
  // place far from the car.
  void placeBy(GameObject& car);

  void update() override;

 private:
  void frameTarget(float blend);
  Vec3 heading_ = Vec3::forward();
};

}  // namespace engine
