#pragma once
// A view into the world. The renderer draws from the enabled camera with the
// highest depth that is active in the scene.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1500;
  int depth = 0;
  Color skyTop = Color::rgb(70, 140, 230);
  Color skyHorizon = Color::rgb(190, 225, 250);
  bool showGround = true;
  float groundHeight = 0;
  Color groundColor = Color::rgb(110, 180, 90);

  void describe(Json& out) const override {
    out["fieldOfView"] = fieldOfView;
    out["depth"] = depth;
  }
};

}  // namespace engine
