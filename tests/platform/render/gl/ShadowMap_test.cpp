/*
 * Checks the view from the sun that the shadow map is drawn with, and the helpers that limit the
 * work done with it. shadowViewFor() turns a camera and an environment into a view, or into
 * nothing when no shadows can fall; its worldToMap matrix then takes world points to map
 * coordinates. The tests look at what the map covers, how it holds still as the camera moves, how
 * deep in the camera's view shadows can reach, and which texels a shape can touch.
 */
#include "platform/render/gl/ShadowMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// The result runs from 0 to 1 across the map in x and y, and from 0 to 1 in depth along the
// sunlight in z.
Vec3 mapCoordinates(const ShadowView& view, Vec3 world) {
  return transformPoint(view.worldToMap, world);
}

bool insideMap(Vec3 c) {
  return c.x > 0 && c.x < 1 && c.y > 0 && c.y < 1 && c.z > 0 && c.z < 1;
}

TEST(ShadowMap, NoShadowViewWithoutASunAboveTheHorizon) {
  struct Case {
    const char* what;
    bool shadows;
    Vec3 lightDirection;
    float distance;
  };
  // Each row breaks one condition and keeps the others valid, so a row fails if its own check is
  // missing. The direction is the way the light travels, so a negative y means a sun above; a y of
  // exactly 0 already counts as no sun.
  const Case cases[] = {{"switched off", false, {0.3f, -1, 0.2f}, 60},
                        {"sun below the horizon", true, {0.3f, 1, 0.2f}, 60},
                        {"sunlight along the ground", true, {1, 0, 0}, 60},
                        {"no shadow distance", true, {0.3f, -1, 0.2f}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Environment env;
    env.shadows = c.shadows;
    env.lightDirection = c.lightDirection;
    env.shadowDistance = c.distance;
    EXPECT_FALSE(shadowViewFor(Camera{}, env, 1024).has_value());
  }
}

TEST(ShadowMap, CoversTheGroundAroundAndAheadOfTheCamera) {
  Environment env;
  env.lightDirection = {0.4f, -1, 0.3f};
  env.shadowDistance = 60;
  Camera camera;
  camera.position = {100, 3, -40};
  camera.rotation = axisAngle({0, 1, 0}, 90);  // looking along +x
  auto view = shadowViewFor(camera, env, 1024);
  ASSERT_TRUE(view.has_value());
  struct Case {
    Vec3 offset;
    bool covered;
  };
  // The camera is 3 above the ground, so offsets with y = -3 are ground points. It looks along +x:
  // 40 ahead, 10 behind and 20 aside must be covered, as must a point 20 overhead, which can cast
  // a shadow into the view. Points 200 ahead and 120 behind must stay out, since a map that
  // stretched that far would waste its texels.
  const Case cases[] = {{{0, -3, 0}, true},   {{40, -3, 0}, true},   {{0, -3, 20}, true},
                        {{-10, -3, 0}, true}, {{0, 20, 0}, true},    {{200, -3, 0}, false},
                        {{-120, -3, 0}, false}};
  for (const Case& c : cases) {
    Vec3 world = camera.position + c.offset;
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y << "," << c.offset.z);
    EXPECT_EQ(insideMap(mapCoordinates(*view, world)), c.covered);
  }
}

TEST(ShadowMap, DepthGrowsAlongTheSunlight) {
  Environment env;
  // Light straight down is parallel to the world's y axis, where a cross product with that axis
  // gives no sideways direction. The view must still be usable then.
  env.lightDirection = {0, -1, 0};
  auto view = shadowViewFor(Camera{}, env, 1024);
  ASSERT_TRUE(view.has_value());
  // The two points differ only along the light, so they must land on the same spot of the map and
  // differ in depth alone.
  Vec3 roof = mapCoordinates(*view, {0, 5, 0}), floor = mapCoordinates(*view, {0, 0, 0});
  EXPECT_LT(roof.z, floor.z) << "what is nearer the sun must be in front in the map";
  EXPECT_NEAR(roof.x, floor.x, 1e-5f);
  EXPECT_NEAR(roof.y, floor.y, 1e-5f);
}

TEST(ShadowMap, MovesInWholeTexelsSoShadowEdgesStayStill) {
  Environment env;
  env.lightDirection = {0.4f, -1, 0.3f};
  constexpr int kSize = 1024;
  Camera camera;
  const Vec3 post{3, 0, 12};  // a fixed point in the world
  auto before = shadowViewFor(camera, env, kSize);
  // A small move that is no neat multiple of a texel. The rotation stays the same, so a shift of
  // the post in the map comes from the camera's position.
  camera.position = camera.position + Vec3{0.123f, 0, 0.0517f};
  auto after = shadowViewFor(camera, env, kSize);
  ASSERT_TRUE(before && after);
  Vec3 a = mapCoordinates(*before, post), b = mapCoordinates(*after, post);
  // Scaled to texels, a shift of 3.0 passes while 3.4 is 0.4 away from a whole number and fails. A
  // partial shift would sample shadow edges at other places each frame and make them shimmer. The
  // tolerance covers float rounding, which grows with the factor of 1024.
  for (float shift : {(b.x - a.x) * kSize, (b.y - a.y) * kSize})
    EXPECT_NEAR(shift, std::round(shift), 2e-2f) << "the map slid by part of a texel";
}

TEST(ShadowMap, KeepsItsViewThroughSmallMovesSoTheCourseMapCanBeKept) {
  Environment env;
  env.lightDirection = {0.4f, -1, 0.3f};
  struct Case {
    Vec3 from;
    Vec3 move;
    bool same;
  };
  // Far from the origin the rounding of a small move must not change the view either.
  const Vec3 nearOrigin{1.3f, 2, 0.6f}, farOut{-163.7f, 21.4f, 947.2f};
  // The view jumps somewhere between the small moves and those of 9 and 12, so the starting points
  // matter: one lying just before a jump would change its view even on a small move. Take care
  // when changing these numbers.
  for (Case c : {Case{nearOrigin, {0.2f, 0, 0}, true}, Case{nearOrigin, {0, 0.3f, 0.1f}, true},
                 Case{nearOrigin, {12, 0, 0}, false}, Case{nearOrigin, {0, 0, -9}, false},
                 Case{farOut, {0.011f, 0.007f, 0.013f}, true}, Case{farOut, {0, 0, 0.2f}, true}}) {
    Camera camera, moved;
    camera.position = c.from;
    moved.position = c.from + c.move;
    auto start = shadowViewFor(camera, env, 1024), view = shadowViewFor(moved, env, 1024);
    ASSERT_TRUE(start && view);
    // Compares the whole view for exact equality, not closeness, because a kept course map fits
    // only the very view it was drawn with.
    EXPECT_EQ(*view == *start, c.same) << "from " << c.from.x << "," << c.from.y << "," << c.from.z << " moved "
                                       << c.move.x << "," << c.move.y << "," << c.move.z;
  }
}

TEST(ShadowMap, BoundsHowDeepInTheViewShadowsCanFall) {
  Environment env;
  env.lightDirection = {0.4f, -1, 0.3f};
  env.shadowDistance = 60;
  Camera camera;
  camera.position = {10, 30, -20};
  camera.rotation = multiply(axisAngle({0, 1, 0}, 30), axisAngle({1, 0, 0}, 15));
  auto view = shadowViewFor(camera, env, 1024);
  ASSERT_TRUE(view.has_value());
  const Mat4 cameraView = viewMatrix(camera.position, camera.rotation);
  const float lowest = 0, highest = 40;
  const float bound = shadowedDepth(*view, cameraView, lowest, highest);
  // Every mapped point between the heights lies within the bound, and the bound is tight:
  // some such point comes close to it.
  float deepestSeen = 0;
  // Steps of 0.125 are exact in binary, so u and v reach 1 itself and the edges of the map are
  // sampled too. With y from 0 to 40 in steps of 5 that makes 9 x 9 x 9 points.
  for (float u = 0; u <= 1; u += 0.125f) {
    for (float v = 0; v <= 1; v += 0.125f) {
      for (float y = lowest; y <= highest; y += 5) {
        // Walk along the sunlight from a point at map depth 0 to the height y.
        const Mat4 mapToWorld = inverse(view->worldToMap);
        const Vec3 top = transformPoint(mapToWorld, {u, v, 0}), deeper = transformPoint(mapToWorld, {u, v, 1});
        // Finds the point at height y on the line by its share of the drop: from 50 down to -50,
        // height 0 would be half way. The division needs light that is not level, which the
        // direction's y of -1 provides.
        const Vec3 p = top + (deeper - top) * ((y - top.y) / (deeper.y - top.y));
        const float depth = transformPoint(cameraView, p).z;
        EXPECT_LE(depth, bound + 1e-3f);
        deepestSeen = std::max(deepestSeen, depth);
      }
    }
  }
  // The check inside the loops would also pass for a bound that is far too large; this one catches
  // that.
  EXPECT_NEAR(deepestSeen, bound, 1.0f);

  const Vec3 ahead = camera.position + rotate(camera.rotation, {0, 0, 20});
  // The box reaches 1 m each way from a point 20 m ahead, so its farthest corner is at most 20 +
  // 1.73 = 21.73 m deep however the camera is turned. The limit of 23 leaves some slack.
  const Box near{ahead - Vec3{1, 1, 1}, ahead + Vec3{1, 1, 1}};
  auto nearDepth = shadowedDepth(*view, cameraView, near);
  ASSERT_TRUE(nearDepth.has_value()) << "a box 20 m ahead is in the mapped square";
  EXPECT_LT(*nearDepth, 23.0f) << "bounded by the box itself";
  const Vec3 aside = camera.position + Vec3{500, 0, 0};
  EXPECT_FALSE(shadowedDepth(*view, cameraView, Box{aside - Vec3{1, 1, 1}, aside + Vec3{1, 1, 1}}).has_value());
}

TEST(ShadowMap, TheTexelsAShapeCanCoverHoldAllItsCorners) {
  Environment env;
  env.lightDirection = {0.4f, -1, 0.3f};
  constexpr int kSize = 1024;
  auto view = shadowViewFor(Camera{}, env, kSize);
  ASSERT_TRUE(view.has_value());
  // Turned about a slanted axis and sized unevenly, so its edges do not line up with the map and
  // the rectangle has to come from the transformed corners.
  const MeshInstance turned{Shape::Wedge, trs({2, 1, 8}, axisAngle({0.3f, 1, 0.2f}, 35), {1.8f, 1.2f, 4.2f}), Color{1, 0, 0, 1}};
  const TexelRect area = texelsCovered(*view, {turned}, kSize);
  ASSERT_FALSE(area.empty());
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the number choose the sides: corner 5 is 101 in binary, giving (0.5, -0.5,
    // 0.5). These are the corners of the unit cube around the shape, two of which the wedge itself
    // does not fill.
    const Vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
    const Vec3 inMap = mapCoordinates(*view, transformPoint(turned.model, local)) * float(kSize);
    // Asks for more than half a texel of room on each side, so that rounding while drawing cannot
    // touch a texel outside the rectangle.
    EXPECT_GT(inMap.x, area.x0 + 0.5f);
    EXPECT_LT(inMap.x, area.x1 - 0.5f);
    EXPECT_GT(inMap.y, area.y0 + 0.5f);
    EXPECT_LT(inMap.y, area.y1 - 0.5f);
  }
  // A shape of a few metres covers a few dozen texels (7 cm each), not the map.
  EXPECT_LT(area.x1 - area.x0, 120);
  // The shape's diagonal is about 4.7 m, or some 67 texels, which leaves room for a margin below
  // 120 but would expose a rectangle that is far too wide.
  EXPECT_LT(area.y1 - area.y0, 120);

  const MeshInstance farOff{Shape::Box, trs({900, 1, 0}, {}, {2, 2, 2}), Color{1, 0, 0, 1}};
  EXPECT_TRUE(texelsCovered(*view, {farOff}, kSize).empty()) << "outside the mapped square";
  EXPECT_EQ(texelsCovered(*view, {turned, farOff}, kSize), area) << "what lies outside adds nothing";
  EXPECT_TRUE(texelsCovered(*view, {}, kSize).empty());
  const MeshInstance huge{Shape::Box, trs({0, 1, 0}, {}, {500, 2, 500}), Color{1, 0, 0, 1}};
  // The box is larger than the mapped square, so the rectangle is cut to the map. The far ends are
  // exclusive: kSize stands for one past the last texel.
  EXPECT_EQ(texelsCovered(*view, {huge}, kSize), (TexelRect{0, 0, kSize, kSize})) << "held within the map";
}

}  // namespace
}  // namespace engine::gl
