#pragma once
// A shape given triangle by triangle (a curved road, a loop, a pipe), for the
// renderer and for static colliders alike. Built once and shared, never changed
// afterwards: the renderer keeps its copy on the graphics card by `id`.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct TriangleMesh {
  std::vector<Vec3> positions;
  // One per position, pointing out of the surface. The renderer reads a normal's
  // length as the brightness of the paint there (1 = the colour as given).
  std::vector<Vec3> normals;
  std::vector<std::uint32_t> indices;  // three per triangle
  std::uint64_t id = nextId();

  // The smallest box holding every position.
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;

 private:
  static std::uint64_t nextId();
};

using SharedMesh = std::shared_ptr<const TriangleMesh>;

}  // namespace engine
