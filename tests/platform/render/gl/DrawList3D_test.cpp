/*
 * Checks how meshes and particles are ordered and filtered before they are drawn. Each test builds
 * a short list, sorts it with a view matrix and reads the order back from the positions in the
 * result. Solid meshes are expected in groups, nearest first, and see-through ones after them,
 * farthest first. Apart from one test that turns the camera round, the view sits at the origin
 * looking along +z, so an object's z is also its depth.
 */
#include "platform/render/gl/DrawList3D.h"

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

// A white shape on the z axis. A `scaleX` of -1 mirrors it, and an alpha below 1 makes it
// see-through.
MeshInstance at(Shape shape, float z, float alpha = 1, float scaleX = 1) {
  return {shape, trs({0, 0, z}, {}, {scaleX, 1, 1}), {1, 1, 1, alpha}};
}

// Element 14 of the column-major matrix is the z translation: the position in the world, not the
// distance from the camera.
float depthOf(const GpuInstance& instance) { return instance.model[14]; }

TEST(DrawList3D, SolidShapesGroupByShapeAndHandednessNearestFirst) {
  const Mat4 view = viewMatrix({0, 0, 0}, {});
  std::vector<MeshInstance> meshes = {
      at(Shape::Box, 30),      at(Shape::Sphere, 5),     at(Shape::Box, 10),
      at(Shape::Box, 20, 1, -1), at(Shape::Box, 5),      at(Shape::Box, 2, 1, -1),
  };
  SortedMeshes sorted;
  sortMeshes(meshes, view, sorted);

  ASSERT_EQ(sorted.solid.size(), 3u) << "boxes, mirrored boxes, spheres";
  EXPECT_TRUE(sorted.seeThrough.empty());
  struct Expected {
    Shape shape;
    bool mirrored;
    std::vector<float> depths;
  };
  // The boxes at 30, 10 and 5 come out as 5, 10, 30. Those at 20 and 2 have a negative x scale and
  // form a group of their own, although the one at 2 is the nearest shape of all.
  const Expected expected[] = {{Shape::Box, false, {5, 10, 30}},
                               {Shape::Box, true, {2, 20}},
                               {Shape::Sphere, false, {5}}};
  for (std::size_t g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    const DrawGroup& group = sorted.solid[g];
    EXPECT_EQ(group.shape, expected[g].shape);
    EXPECT_EQ(group.mirrored, expected[g].mirrored);
    ASSERT_EQ(group.count, static_cast<int>(expected[g].depths.size()));
    for (int i = 0; i < group.count; ++i)
      EXPECT_FLOAT_EQ(depthOf(sorted.instances[group.first + i]), expected[g].depths[i]);
  }
}

TEST(DrawList3D, SeeThroughShapesComeLastFarthestFirstAndInvisibleOnesAreDropped) {
  const Mat4 view = viewMatrix({0, 0, 0}, {});
  std::vector<MeshInstance> meshes = {at(Shape::Box, 5, 0.5f), at(Shape::Box, 8),
                                      at(Shape::Sphere, 20, 0.3f), at(Shape::Box, 12, 0.5f),
                                      at(Shape::Box, 3, 0)};
  SortedMeshes sorted;
  sortMeshes(meshes, view, sorted);
  ASSERT_EQ(sorted.instances.size(), 4u) << "the fully transparent box is not drawn";
  ASSERT_EQ(sorted.solid.size(), 1u);
  EXPECT_EQ(sorted.solid[0].first, 0);
  // Far to near, a new group wherever the shape changes.
  ASSERT_EQ(sorted.seeThrough.size(), 2u);
  EXPECT_EQ(sorted.seeThrough[0].shape, Shape::Sphere);
  EXPECT_EQ(sorted.seeThrough[1].shape, Shape::Box);
  EXPECT_EQ(sorted.seeThrough[1].count, 2);
  std::vector<float> depths;
  // Instance 0 is the solid box at 8, so the see-through ones start at 1. The sphere at 20 leads,
  // then the boxes at 12 and 5 share a group.
  for (std::size_t i = 1; i < sorted.instances.size(); ++i) depths.push_back(depthOf(sorted.instances[i]));
  EXPECT_EQ(depths, (std::vector<float>{20, 12, 5}));
}

TEST(DrawList3D, ShapesLeftOutKeepTheOthersDepthLayers) {
  // The layer that parts coplanar faces comes from a shape's place in the scene: a shape
  // going out of view must not shift the others' layers (their faces would flicker).
  const Mat4 view = viewMatrix({0, 0, 0}, {});
  std::vector<MeshInstance> meshes = {at(Shape::Box, 5), at(Shape::Box, 6), at(Shape::Box, 7)};
  SortedMeshes all, some;
  sortMeshes(meshes, view, all);
  // The filter is given a shape's index in the input list. Leaving out index 0 moves the box at 6
  // from instance 1 to instance 0, yet its layer must stay the same.
  sortMeshes(meshes, view, some, [](std::size_t i) { return i != 0; });
  ASSERT_EQ(some.instances.size(), 2u);
  EXPECT_FLOAT_EQ(depthOf(some.instances[0]), 6);
  EXPECT_EQ(some.instances[0].layer, all.instances[1].layer);
  EXPECT_EQ(some.instances[1].layer, all.instances[2].layer);
}

TEST(DrawList3D, DepthIsMeasuredAlongTheCameraView) {
  // A camera turned round looks along -z: z = -10 and z = -30 lie ahead of it, z = +10
  // behind it.
  const Mat4 view = viewMatrix({0, 0, 0}, axisAngle({0, 1, 0}, 180));
  std::vector<MeshInstance> meshes = {at(Shape::Box, -30), at(Shape::Box, 10), at(Shape::Box, -10)};
  SortedMeshes sorted;
  sortMeshes(meshes, view, sorted);
  ASSERT_EQ(sorted.instances.size(), 3u);
  // Seen from the turned camera, z = 10, -10 and -30 have depths -10, 10 and 30, so nearest first
  // runs against the order of z.
  EXPECT_FLOAT_EQ(depthOf(sorted.instances[0]), 10) << "behind the camera sorts first";
  EXPECT_FLOAT_EQ(depthOf(sorted.instances[1]), -10);
  EXPECT_FLOAT_EQ(depthOf(sorted.instances[2]), -30);
}

TEST(DrawList3D, ParticlesFarthestFirstWithoutInvisibleOnes) {
  const Mat4 view = viewMatrix({0, 0, 0}, {});
  std::vector<Particle> particles = {{{0, 0, 4}, 1, {1, 1, 1, 1}, 0},
                                     {{0, 0, 9}, 1, {1, 1, 1, 1}, 1},
                                     {{0, 0, 6}, 0, {1, 1, 1, 1}, 0},   // no size
                                     {{0, 0, 7}, 1, {1, 1, 1, 0}, 0},   // no alpha
                                     {{0, 0, 2}, 1, {2, 1, 1, 1}, 5}};  // clamped
  std::vector<GpuParticle> sorted;
  sortParticles(particles, view, sorted);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_FLOAT_EQ(sorted[0].position.z, 9);
  EXPECT_FLOAT_EQ(sorted[1].position.z, 4);
  EXPECT_FLOAT_EQ(sorted[2].position.z, 2);
  // Red 2 and glow 5 both come out as 1.
  EXPECT_FLOAT_EQ(sorted[2].color.r, 1);
  EXPECT_FLOAT_EQ(sorted[2].glow, 1);
}

}  // namespace
}  // namespace engine::gl
