/*
 * Checks the outlines that bound shadows on the ground, and the triangles that tile the ground
 * around and inside such an outline. Outlines are convex lists of corners, counter-clockwise in
 * (x, z), with a Vec2's y holding the world's z. Small helpers here test whether a point is inside
 * an outline and measure its area, so results are judged by what they cover rather than by a fixed
 * list of corners. The tiling test samples points and then counts shared edges.
 */
#include "platform/render/gl/GroundShadowArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "platform/render/gl/ShadowMap.h"

namespace engine::gl {
namespace {

constexpr Color kSolid{1, 0, 0, 1};

// Cross product of a - o and b - o, which is twice the signed area of the triangle. It is positive
// when o, a, b run counter-clockwise and 0 when they lie on one line: (0,0), (1,0), (0,1) gives 1.
float turn(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Holds only for convex, counter-clockwise outlines, since p must not be to the right of any edge.
// A point exactly on an edge counts as inside, and fewer than three corners hold nothing.
bool contains(const std::vector<Vec2>& outline, Vec2 p) {
  if (outline.size() < 3) return false;
  for (std::size_t i = 0; i < outline.size(); ++i)
    if (turn(outline[i], outline[(i + 1) % outline.size()], p) < 0) return false;
  return true;
}

// Adds up signed triangles fanned from the origin, which need not lie inside the outline. A
// clockwise outline gives a negative area and an empty one 0.
float area(const std::vector<Vec2>& outline) {
  float twice = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) twice += turn({0, 0}, outline[i], outline[(i + 1) % outline.size()]);
  return twice / 2;
}

TEST(GroundShadowArea, ReachesAlongTheSunlightFromEveryShape) {
  // A 2 m cube floating 4 to 6 m above the ground, the sun slanting down towards +x at
  // 45 degrees: its shadow falls from x = 3 to x = 7.
  const std::vector<MeshInstance> meshes = {{Shape::Box, trs({0, 5, 0}, {}, {2, 2, 2}), kSolid},
                                            {Shape::Box, trs({-30, 1, 0}, {}, {1, 1, 1}), {0, 0, 1, 0.5f}}};
  const auto outline = groundShadowOutline(meshes, {1, -1, 0}, 0, 0.5f);
  EXPECT_TRUE(contains(outline, {7.4f, 0})) << "the far end of the shadow, within the margin";
  // x = 0 is under the cube, not in its shadow, so the outline also takes in the ground below the
  // shape. The cube reaches z = 1, and the margin of 0.5 takes that to 1.5.
  EXPECT_TRUE(contains(outline, {0, 1.4f}));
  EXPECT_FALSE(contains(outline, {8, 0})) << "beyond the shadow and the margin";
  EXPECT_FALSE(contains(outline, {-2, 0})) << "on the sun's side";
  EXPECT_FALSE(contains(outline, {-30, 0})) << "see-through shapes cast no shadow";
}

TEST(GroundShadowArea, FollowsARoundShapeNotTheSquareRoundIt) {
  // A turntable: a disc 6 m across, standing on the ground, turned 45 degrees about its
  // axis, under a sun from straight above.
  const Quat standUp = multiply(axisAngle({0, 1, 0}, 45), axisAngle({0, 0, 1}, 90));
  // The scale makes the cylinder 0.2 long on its own x axis, which standUp turns upright; centred
  // at y = 0.1, it rests on the ground.
  const std::vector<MeshInstance> disc = {{Shape::Cylinder, trs({0, 0.1f, 0}, standUp, {0.2f, 6, 6}), kSolid}};
  const auto outline = groundShadowOutline(disc, {0, -1, 0}, 0, 0.1f);
  for (float degrees = 0; degrees < 360; degrees += 15) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    EXPECT_TRUE(contains(outline, {2.95f * std::cos(a), 2.95f * std::sin(a)})) << "the rim at " << degrees;
  }
  // This point is about 3.54 from the centre, past the radius of 3 plus the 0.1 margin, yet inside
  // a square of half-width 3.
  EXPECT_FALSE(contains(outline, {2.5f, 2.5f})) << "the corner of the square holding the disc";
  EXPECT_LT(area(outline), 32);  // the disc is 28 square metres, the square round it 36
}

TEST(GroundShadowArea, NoneWithoutSolidShapesOrSunlightFromAbove) {
  EXPECT_TRUE(groundShadowOutline({}, {0, -1, 0}, 0, 1).empty());
  const std::vector<MeshInstance> box = {{Shape::Box, trs({0, 5, 0}, {}, {2, 2, 2}), kSolid}};
  EXPECT_TRUE(groundShadowOutline(box, {0, 1, 0}, 0, 1).empty()) << "light from below";
  // The same box gives an outline once the light points down, so the empty result above comes from
  // the light's direction.
  EXPECT_FALSE(groundShadowOutline(box, {0, -1, 0}, 0, 1).empty());
}

TEST(GroundShadowArea, FootprintIsTheGroundTheShadowMapCovers) {
  Camera camera;
  camera.position = {10, 3, -5};
  Environment environment;
  const auto view = shadowViewFor(camera, environment, ShadowMap::kSize);
  ASSERT_TRUE(view.has_value());
  const float groundHeight = 0.5f;
  const auto footprint = shadowMapFootprint(view->worldToMap, groundHeight, 0);
  ASSERT_EQ(footprint.size(), 4u);
  EXPECT_GT(area(footprint), 0) << "counter-clockwise";
  for (Vec2 corner : footprint) {
    const Vec3 inMap = transformPoint(view->worldToMap, {corner.x, groundHeight, corner.y});
    // The map spans 0 to 1 on both axes, so a corner of the footprint must land on 0 or 1 in x,
    // and likewise in y.
    EXPECT_NEAR(std::min(std::fabs(inMap.x), std::fabs(inMap.x - 1)), 0, 1e-4f);
    EXPECT_NEAR(std::min(std::fabs(inMap.y), std::fabs(inMap.y - 1)), 0, 1e-4f);
  }
  EXPECT_GT(area(shadowMapFootprint(view->worldToMap, groundHeight, 1)), area(footprint));
}

TEST(GroundShadowArea, IntersectKeepsWhatBothOutlinesHold) {
  const auto square = outlineOf({-1, -1, 1, 1});
  const std::vector<Vec2> diamond = {{0, -1.5f}, {1.5f, 0}, {0, 1.5f}, {-1.5f, 0}};
  const auto both = intersect(square, diamond);
  // The diamond cuts across all four corners of the square, for instance from (1, 0.5) to (0.5,
  // 1), leaving two corners in place of each one. Each piece cut off has legs of 0.5 and an area
  // of 0.125.
  EXPECT_EQ(both.size(), 8u);
  EXPECT_NEAR(area(both), 4 - 4 * 0.125f, 1e-4f);  // the square less four corner triangles
  EXPECT_TRUE(intersect(square, outlineOf({2, 2, 3, 3})).empty()) << "apart";
  EXPECT_TRUE(intersect(square, {}).empty());
  EXPECT_TRUE(intersect({}, square).empty());
}

// The ground is drawn as the triangles around an outline and those inside it: together
// they must cover the square once everywhere, and every edge between two of them must
// be whole on both sides (an edge that another triangle's corner splits can leave
// pixels undrawn along it).
TEST(GroundShadowArea, TilesTheSquareWithNoGapOrOverlap) {
  const GroundSquare square{-50, -40, 70, 60};
  std::vector<Vec2> octagon;
  for (int i = 0; i < 8; ++i) {
    // The 10 degree offset keeps the octagon's sides from running parallel to the square's. Rising
    // angles make it counter-clockwise, as contains needs.
    const float a = (static_cast<float>(i) * 45 + 10) * std::numbers::pi_v<float> / 180;
    octagon.push_back({5 + 12 * std::cos(a), -3 + 12 * std::sin(a)});
  }
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
  };
  const Case cases[] = {
      {"no outline", {}},
      {"a triangle", {{0, 0}, {10, 2}, {3, 9}}},
      {"a turned octagon", octagon},
      {"an upright square", outlineOf({-10, -10, 10, 10})},
      {"touching the square's edge", {{-50, 0}, {-20, -10}, {-10, 20}}},
      {"the whole square", outlineOf(square)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec2> corners;
    tileAround(square, c.outline, corners);
    // Both tile calls append to the same list, so triangles starting before this index lie around
    // the outline and later ones inside it.
    const std::size_t around = corners.size();
    tileInside(c.outline, corners);
    ASSERT_EQ(corners.size() % 3, 0u);

    for (float x = -49.7f; x < 70; x += 1.93f) {
      for (float z = -39.6f; z < 60; z += 1.87f) {
        int coveredAround = 0, coveredInside = 0;
        for (std::size_t t = 0; t < corners.size(); t += 3) {
          const float a = turn(corners[t], corners[t + 1], {x, z}), b = turn(corners[t + 1], corners[t + 2], {x, z}),
                      d = turn(corners[t + 2], corners[t], {x, z});
          // Accepts either winding, but only points strictly inside. A sample exactly on a shared
          // edge would count for neither triangle, hence the uneven grid steps.
          if ((a > 0 && b > 0 && d > 0) || (a < 0 && b < 0 && d < 0)) ++(t < around ? coveredAround : coveredInside);
        }
        ASSERT_EQ(coveredAround + coveredInside, 1) << "at " << x << ", " << z;
        ASSERT_EQ(coveredInside == 1, contains(c.outline, {x, z})) << "at " << x << ", " << z;
      }
    }

    // Count each edge of a triangle with some area; those on the square's rim stand alone.
    std::map<std::pair<std::pair<float, float>, std::pair<float, float>>, int> edges;
    for (std::size_t t = 0; t < corners.size(); t += 3) {
      // A triangle without area covers nothing, but its edges would upset the counts below.
      if (turn(corners[t], corners[t + 1], corners[t + 2]) == 0) continue;
      for (int e = 0; e < 3; ++e) {
        Vec2 a = corners[t + e], b = corners[t + (e + 1) % 3];
        // Neighbours may list a shared edge in opposite directions, so the ends are sorted to give
        // one key. Keys compare floats exactly, so both triangles must use identical corner
        // values.
        if (std::make_pair(a.x, a.y) > std::make_pair(b.x, b.y)) std::swap(a, b);
        ++edges[{{a.x, a.y}, {b.x, b.y}}];
      }
    }
    for (const auto& [edge, count] : edges) {
      const auto [a, b] = edge;
      const bool rim = (a.first == b.first && (a.first == square.minX || a.first == square.maxX)) ||
                       (a.second == b.second && (a.second == square.minZ || a.second == square.maxZ));
      // If a third triangle's corner split an edge, the long edge and its two halves would each be
      // counted once instead of twice.
      EXPECT_EQ(count, rim ? 1 : 2) << "edge " << a.first << "," << a.second << " to " << b.first << "," << b.second;
    }
  }
}

}  // namespace
}  // namespace engine::gl
