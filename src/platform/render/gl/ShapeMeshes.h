// Vertex data of the four unit shapes (see Shape in Scene3D.h), built once on the CPU.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

struct ShapeVertex {
  Vec3 position;
  Vec3 normal;  // unit, pointing out of the shape
};

// Triangles wind so that cross(b - a, c - a) points along the outward normal.
struct ShapeMesh {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
};

ShapeMesh buildShapeMesh(Shape shape);

}  // namespace engine::gl
