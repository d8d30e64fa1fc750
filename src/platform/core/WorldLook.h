#pragma once
// How the world around the scene looks: sky, sunlight, fog and the ground far
// below. The renderer takes the look from the active, enabled WorldLook (the
// last one it meets), over the sky colours of the camera; without one it keeps
// the camera's sky and its own light.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class WorldLook : public Component {
 public:
  Color skyTop = Color::rgb(70, 140, 230);
  Color skyHorizon = Color::rgb(190, 225, 250);  // also the fog
  Vec3 lightDirection{0.4f, -1.0f, 0.3f};        // the way the light travels
  Color light = Color::rgb(255, 245, 225);
  Color ambient = Color::rgb(107, 117, 140);
  bool showSun = true;
  float fogStart = 80;
  float fogEnd = 450;
  bool showGround = true;
  float groundHeight = 0;
  Color groundColor = Color::rgb(40, 90, 160);
  float groundTile = 0;  // metres per checker tile; 0 = plain
};

}  // namespace engine
