// Meshes given triangle by triangle (curved roads, loops, pipes) in a Scene3D, and the
// cache that keeps each one on the graphics card while the scene draws it. Unlike the
// unit shapes these are drawn one call per mesh, with the same lit programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/RenderMath.h"

namespace engine::gl {

// An axis-aligned box.
struct Box {
  Vec3 low, high;
  Vec3 corner(int i) const { return {(i & 1 ? high : low).x, (i & 2 ? high : low).y, (i & 4 ? high : low).z}; }
};
// The world box around `local` placed by `model`.
Box placed(const Box& local, const Mat4& model);

// The caller's triangles, valid while the frame is drawn. `normals` may be longer than
// one: their length scales the surface's colour (painted stripes and tiles).
struct MeshView {
  std::uint64_t id = 0;  // the same id always names the same triangles
  const Vec3* positions = nullptr;
  const Vec3* normals = nullptr;
  std::size_t vertexCount = 0;
  const std::uint32_t* indices = nullptr;
  std::size_t indexCount = 0;
};

struct CustomMeshInstance {
  MeshView mesh;
  Mat4 model = identity();
  Color color{};  // solid only: see-through custom meshes are not supported
};

class CustomMeshCache {
 public:
  // Uploads what is new this frame and the instance data; forgets meshes unused for a while.
  void prepare(const std::vector<CustomMeshInstance>& instances);
  // Draws every instance prepared, with the lit or depth program already in use.
  // Returns the number of draw calls.
  int draw(bool setWinding) const;
  // Draws the instances at these places in the prepared list (for the depth program:
  // the winding is left alone).
  int draw(const std::vector<std::size_t>& which) const;
  // The world box of every instance prepared.
  void appendBounds(std::vector<Box>& out) const;
  // Drops a mesh at once rather than after a while: one drawn for a single picture.
  void forget(std::uint64_t id);

 private:
  struct Geometry {
    VertexArray vao;
    Buffer vertices, indices;
    int indexCount = 0;
    std::uint64_t lastUsed = 0;
    Box bounds;  // of the positions
  };
  void drawOne(std::size_t i, bool setWinding) const;

  std::unordered_map<std::uint64_t, Geometry> geometry_;
  struct Draw {
    const Geometry* geometry;
    bool mirrored;
    Mat4 model;
  };
  std::vector<Draw> draws_;
  Buffer instances_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::gl
