/*
 * Checks the vector, quaternion and matrix helpers against results worked out by hand. The tests
 * build on one another: the axis and turning conventions come first, then the order of products,
 * then the transforms, inverse, view and projection matrices made with them. A failure near the
 * top is therefore likely to bring others with it. The tests share no state.
 */
#include "platform/render/gl/RenderMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::gl {
namespace {

// Compares component by component, so a failure names the axis that is off. The tolerance takes up
// float rounding: the cosine of 90 degrees does not come out as exactly 0.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RenderMath, RotationsFollowTheLeftHandedEngineConvention) {
  struct Case {
    const char* what;
    Vec3 axis;
    float degrees;
    Vec3 input, expected;
  };
  const Case cases[] = {
      {"yaw right turns forward into right", {0, 1, 0}, 90, {0, 0, 1}, {1, 0, 0}},
      {"pitch down turns forward into down", {1, 0, 0}, 90, {0, 0, 1}, {0, -1, 0}},
      {"roll turns right into up", {0, 0, 1}, 90, {1, 0, 0}, {0, 1, 0}},
      {"half turn reverses forward", {0, 1, 0}, 180, {0, 0, 1}, {0, 0, -1}},
      {"no angle keeps the vector", {0, 1, 0}, 0, {0.3f, 0.4f, 0.5f}, {0.3f, 0.4f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectNear(rotate(axisAngle(c.axis, c.degrees), c.input), c.expected);
  }
}

TEST(RenderMath, QuaternionProductAppliesTheRightOneFirst) {
  Quat yaw = axisAngle({0, 1, 0}, 90), pitch = axisAngle({1, 0, 0}, 90);
  // Pitch down first (forward becomes down), then yaw leaves down as it is.
  expectNear(rotate(multiply(yaw, pitch), {0, 0, 1}), {0, -1, 0});
  // Yaw first (forward becomes right), then pitching about x leaves right alone.
  expectNear(rotate(multiply(pitch, yaw), {0, 0, 1}), {1, 0, 0});
}

TEST(RenderMath, TrsMatchesScaleThenRotateThenMove) {
  Quat q = axisAngle({0, 1, 0}, 90);
  Mat4 m = trs({1, 2, 3}, q, {2, 1, 1});
  // The order shows in the numbers: scaling takes (1, 0, 0) to (2, 0, 0), the yaw turns that to
  // (0, 0, -2), and the move ends at (1, 2, 1). Rotating before scaling would lose the doubled
  // length.
  expectNear(transformPoint(m, {1, 0, 0}), Vec3{1, 2, 3} + rotate(q, {2, 0, 0}));
  EXPECT_GT(determinant3x3(m), 0);
  EXPECT_LT(determinant3x3(trs({}, q, {-1, 1, 1})), 0) << "a negative scale mirrors";
}

TEST(RenderMath, InverseUndoesATransform) {
  // Uneven scale together with two rotations and a move: a shortcut that just transposes the
  // rotation part would fail here.
  Mat4 m = trs({4, -2, 7}, multiply(axisAngle({0, 1, 0}, 30), axisAngle({1, 0, 0}, -20)), {2, 3, 0.5f});
  Mat4 product = multiply(inverse(m), m);
  Mat4 id = identity();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], id[i], 1e-4f) << "element " << i;
}

TEST(RenderMath, ViewMatrixPutsTheCameraAtTheOriginLookingAlongZ) {
  Vec3 eye{3, 4, 5};
  Quat rotation = axisAngle({0, 1, 0}, 90);  // looking along +x
  Mat4 view = viewMatrix(eye, rotation);
  expectNear(transformPoint(view, eye), {0, 0, 0});
  expectNear(transformPoint(view, eye + Vec3{10, 0, 0}), {0, 0, 10});
  // World -z is on the right of a camera facing +x.
  expectNear(transformPoint(view, eye + Vec3{0, 0, -1}), {1, 0, 0});
}

TEST(RenderMath, PerspectiveMapsNearAndFarToTheClipRange) {
  Mat4 p = perspective(60, 16.0f / 9.0f, 0.5f, 200);
  // Depth is compared after the division by w, since the clip range holds for that quotient and
  // not for z alone.
  auto ndcDepth = [&](float z) {
    Vec4 c = transform(p, {0, 0, z, 1});
    return c.z / c.w;
  };
  EXPECT_NEAR(ndcDepth(0.5f), -1, 1e-4f);
  EXPECT_NEAR(ndcDepth(200), 1, 1e-4f);
  EXPECT_LT(ndcDepth(10), ndcDepth(20)) << "farther is deeper";
  // The top edge of the view is half the field of view above the axis.
  Vec4 top = transform(p, {0, std::tan(30.0f * 3.14159265f / 180.0f) * 10, 10, 1});
  EXPECT_NEAR(top.y / top.w, 1, 1e-4f);
}

TEST(RenderMath, WorldToScreenUsesTopLeftPixels) {
  // With 90 degrees and an aspect of 2, the view at depth 5 reaches 5 up and 10 sideways. So (-5,
  // -2.5, 5) lies at -0.5 on both axes, which is pixel 50 of 200 across and, as y counts
  // downwards, 75 of 100.
  Mat4 viewProjection = multiply(perspective(90, 2, 0.1f, 100), viewMatrix({0, 0, 0}, {}));
  struct Case {
    const char* what;
    Vec3 world;
    float x, y;
  };
  const Case cases[] = {
      {"straight ahead is the centre", {0, 0, 5}, 100, 50},
      {"up is towards the top", {0, 5, 5}, 100, 0},
      {"right is towards the right", {10, 0, 5}, 200, 50},
      {"left and down", {-5, -2.5f, 5}, 50, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = worldToScreen(viewProjection, c.world, 200, 100);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, c.x, 1e-3f);
    EXPECT_NEAR(p->y, c.y, 1e-3f);
  }
  // Dividing by a negative depth would still give a believable pixel, here the centre, so the
  // missing value is what tells the caller not to draw.
  EXPECT_FALSE(worldToScreen(viewProjection, {0, 0, -5}, 200, 100).has_value())
      << "behind the camera";
}

}  // namespace
}  // namespace engine::gl
