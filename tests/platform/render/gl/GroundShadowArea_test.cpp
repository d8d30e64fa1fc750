#include "platform/render/gl/GroundShadowArea.h"

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

constexpr Color kSolid{1, 0, 0, 1};

bool contains(const GroundArea& area, float x, float z) {
  return x >= area.minX && x <= area.maxX && z >= area.minZ && z <= area.maxZ;
}

TEST(GroundShadowArea, ReachesAlongTheSunlightFromEveryShape) {
  // A 2 m cube floating 4 to 6 m above the ground, the sun slanting down towards +x at
  // 45 degrees: its shadow falls from x = 3 to x = 7.
  const std::vector<MeshInstance> meshes = {{Shape::Box, trs({0, 5, 0}, {}, {2, 2, 2}), kSolid},
                                            {Shape::Box, trs({-30, 1, 0}, {}, {1, 1, 1}), {0, 0, 1, 0.5f}}};
  const auto area = groundShadowArea(meshes, {1, -1, 0}, 0, 0.5f);
  ASSERT_TRUE(area.has_value());
  EXPECT_TRUE(contains(*area, 7.4f, 0)) << "the far end of the shadow, within the margin";
  EXPECT_TRUE(contains(*area, 0, 1.4f));
  EXPECT_FALSE(contains(*area, 8, 0)) << "beyond the shadow and the margin";
  EXPECT_FALSE(contains(*area, -2, 0)) << "on the sun's side";
  EXPECT_FALSE(contains(*area, -30, 0)) << "see-through shapes cast no shadow";
}

TEST(GroundShadowArea, NoneWithoutSolidShapesOrSunlightFromAbove) {
  EXPECT_FALSE(groundShadowArea({}, {0, -1, 0}, 0, 1).has_value());
  const std::vector<MeshInstance> box = {{Shape::Box, trs({0, 5, 0}, {}, {2, 2, 2}), kSolid}};
  EXPECT_FALSE(groundShadowArea(box, {0, 1, 0}, 0, 1).has_value()) << "light from below";
  EXPECT_TRUE(groundShadowArea(box, {0, -1, 0}, 0, 1).has_value());
}

}  // namespace
}  // namespace engine::gl
