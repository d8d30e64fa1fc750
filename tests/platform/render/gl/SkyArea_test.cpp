#include "platform/render/gl/SkyArea.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::gl {
namespace {

Camera cameraAt(float height, float pitchDownDegrees) {
  Camera camera;
  camera.position = {0, height, 0};
  camera.rotation = axisAngle({1, 0, 0}, pitchDownDegrees);
  camera.fovYDegrees = 60;
  return camera;
}

float lowest(const std::vector<Vec2>& outline) {
  float y = 1;
  for (Vec2 p : outline) y = std::min(y, p.y);
  return y;
}

TEST(SkyArea, TheSkyKeepsTheWindowAboveTheGroundsFarEdge) {
  struct Case {
    const char* what;
    Camera camera;
    float groundReach;
    std::size_t corners;  // 4: the whole window; 0: none of it
  };
  const Case cases[] = {
      {"looking level: the window above a line under the horizon", cameraAt(10, 0), 1000, 4},
      {"tilted a little down: the horizon's line cuts the window", cameraAt(10, 20), 1000, 4},
      {"looking straight down: all ground", cameraAt(10, 90), 1000, 0},
      {"looking up: all sky", cameraAt(10, -60), 1000, 4},
      {"below the ground: the ground cannot hide the sky", cameraAt(-5, 0), 1000, 4},
      {"so low the near plane cuts the ground away", cameraAt(0.05f, 90), 1000, 4},
      {"no ground drawn", cameraAt(10, 0), 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(skyOutline(c.camera, 16.0f / 9.0f, 0, c.groundReach).size(), c.corners);
  }
  // Looking level, the horizon runs through the window's middle: the sky's part reaches
  // just under it, further the higher the camera is above a ground of the same reach.
  const float low = lowest(skyOutline(cameraAt(10, 0), 16.0f / 9.0f, 0, 1000));
  const float high = lowest(skyOutline(cameraAt(100, 0), 16.0f / 9.0f, 0, 1000));
  EXPECT_LT(low, 0);
  EXPECT_GT(low, -0.05f);
  EXPECT_LT(high, low);
  const auto tilted = skyOutline(cameraAt(10, 20), 16.0f / 9.0f, 0, 1000);
  EXPECT_GT(lowest(tilted), 0.2f) << "looking down, the horizon rises in the window";
}

}  // namespace
}  // namespace engine::gl
