/*
 * Builds a view volume from one camera at the origin and checks which boxes it reports as seen,
 * then checks the depth range it returns for a seen box.
 */
#include "platform/render/gl/ViewVolume.h"

#include <gtest/gtest.h>

#include "platform/render/gl/Renderer3D.h"

namespace engine::gl {
namespace {

Box around(Vec3 centre, float half) {
  return {{centre.x - half, centre.y - half, centre.z - half}, {centre.x + half, centre.y + half, centre.z + half}};
}

TEST(ViewVolume, KeepsWhatReachesIntoTheViewWithTheDepthsItSpans) {
  Camera camera;
  camera.position = {0, 0, 0};  // looking along +z
  camera.fovYDegrees = 60;
  camera.nearPlane = 0.5f;
  camera.farPlane = 100;
  const ViewVolume volume(Renderer3D::viewProjection(camera, 16.0f / 9.0f));
  struct Case {
    const char* what;
    Box box;
    bool seen;
  };
  // At depth 20 a 60 degree view reaches about 11.5 up and, times 16/9, about 20.5 sideways, so a
  // box starting at x 10 is partly in while one centred at -60 is out.
  const Case cases[] = {
      {"ahead", around({0, 0, 20}, 1), true},
      {"behind the camera", around({0, 0, -20}, 1), false},
      {"far to the left", around({-60, 0, 20}, 1), false},
      {"high above", around({0, 60, 20}, 1), false},
      {"past the far plane", around({0, 0, 130}, 1), false},
      {"round the camera", around({0, 0, 0}, 3), true},
      {"one corner in at the side", {{10, -1, 19}, {40, 1, 21}}, true},
      {"long, passing beside and behind", {{-2, -1, -50}, {2, 1, 5}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(volume.seen(c.box).has_value(), c.seen);
  }
  const auto span = volume.seen(around({0, 0, 20}, 1));
  ASSERT_TRUE(span);
  EXPECT_NEAR(span->nearest, 19, 1e-3f);
  EXPECT_NEAR(span->deepest, 21, 1e-3f);
  // The box covers depths 19 to 21: a range ending at 19.5 cuts into it, one starting at 21.5
  // begins beyond it.
  EXPECT_TRUE(span->overlaps({-1e9f, 19.5f}));
  EXPECT_FALSE(span->overlaps({21.5f, 1e9f}));
}

}  // namespace
}  // namespace engine::gl
