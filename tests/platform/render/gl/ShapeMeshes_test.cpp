/*
 * Checks the meshes that buildShapeMesh() makes for the basic shapes. One test holds for the whole
 * table of shapes: size, normals and the winding of the triangles. Two more pin down the
 * directions that code placing a wedge or a cylinder has to rely on.
 */
#include "platform/render/gl/ShapeMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::gl {
namespace {

struct ShapeCase {
  Shape shape;
  const char* name;
};
const ShapeCase kShapes[] = {{Shape::Box, "box"},
                             {Shape::Wedge, "wedge"},
                             {Shape::Cylinder, "cylinder"},
                             {Shape::Sphere, "sphere"}};

TEST(ShapeMeshes, EveryShapeIsAUnitShapeFacingOutwards) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    ShapeMesh mesh = buildShapeMesh(c.shape);
    // An empty mesh would pass the loops below without a single check.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const ShapeVertex& v : mesh.vertices) {
      for (float coordinate : {v.position.x, v.position.y, v.position.z})
        EXPECT_LE(std::fabs(coordinate), 0.5f + 1e-5f);
      EXPECT_NEAR(length(v.normal), 1, 1e-4f);
      // Outward: every shape is convex around its centre (the wedge's slope passes
      // through it), so no normal points back towards the centre.
      EXPECT_GE(dot(v.normal, v.position), -1e-6f);
    }
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      // at() throws on an index beyond the vertices, so a bad index fails the test instead of
      // reading stray memory.
      const ShapeVertex& a = mesh.vertices.at(mesh.indices[i]);
      const ShapeVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
      const ShapeVertex& d = mesh.vertices.at(mesh.indices[i + 2]);
      // The cross product's length is twice the triangle's area, so 0 means that its corners lie
      // on one line. Its direction gives the winding, which is compared with the sum of the corner
      // normals because on a round shape a single one leans away from the flat face.
      Vec3 face = cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(length(face), 0) << "degenerate triangle " << i / 3;
      // The renderer culls by this winding; a reversed triangle would be invisible.
      EXPECT_GT(dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
    }
  }
}

TEST(ShapeMeshes, WedgeRisesTowardsPlusZ) {
  ShapeMesh wedge = buildShapeMesh(Shape::Wedge);
  // Together the two conditions leave a triangular profile: low at -z, and both low and high at
  // +z. The slope between has a normal of about (0, 0.71, -0.71), hence the limits of 0.5 further
  // down.
  for (const ShapeVertex& v : wedge.vertices) {
    if (v.position.y > 0) {
      EXPECT_FLOAT_EQ(v.position.z, 0.5f) << "only the +z edge is high";
    }
    if (v.position.z < 0) {
      EXPECT_FLOAT_EQ(v.position.y, -0.5f) << "the -z edge lies on the bottom";
    }
  }
  bool hasSlope = false;
  for (const ShapeVertex& v : wedge.vertices)
    hasSlope |= v.normal.y > 0.5f && v.normal.z < -0.5f;
  EXPECT_TRUE(hasSlope) << "the ramp surface faces up and towards -z";
}

TEST(ShapeMeshes, CylinderAxisIsX) {
  ShapeMesh cylinder = buildShapeMesh(Shape::Cylinder);
  bool reachesBothEnds[2] = {false, false};
  for (const ShapeVertex& v : cylinder.vertices) {
    // 0.25 is the radius of 0.5 squared. A cylinder lying along y or z would have rim points
    // further than that from the x axis.
    EXPECT_LE(v.position.y * v.position.y + v.position.z * v.position.z, 0.25f + 1e-5f);
    // Comparing floats exactly works because 0.5 has an exact binary form; the mesh has to place
    // its ends at precisely that value.
    if (v.position.x == -0.5f) reachesBothEnds[0] = true;
    if (v.position.x == 0.5f) reachesBothEnds[1] = true;
  }
  EXPECT_TRUE(reachesBothEnds[0] && reachesBothEnds[1]);
}

}  // namespace
}  // namespace engine::gl
