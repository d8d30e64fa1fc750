// Puts a Scene3D's shapes into drawing order on the CPU, ready for one upload: solid
// shapes grouped by shape and handedness, each group front to back (hidden pixels then
// fail the depth test before they are shaded), and see-through shapes after them, back
// to front, so they blend over what is behind them.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

struct GpuInstance {
  Mat4 model;
  Color color;  // clamped to 0..1
  // 0..kDepthLayers-1 from the shape's place in the scene: faces that lie in one plane
  // (overlapping road pieces in a bend) are pulled apart by a hair in depth, so one of
  // them wins everywhere instead of speckling.
  float layer;
};
static_assert(sizeof(GpuInstance) == 21 * sizeof(float));
inline constexpr int kDepthLayers = 4;

// A run of instances drawn with one call: same shape, same handedness.
struct DrawGroup {
  Shape shape;
  bool mirrored;  // the model matrix flips handedness (negative determinant)
  int first;
  int count;
};

struct SortedMeshes {
  std::vector<GpuInstance> instances;   // solid ones first, then see-through ones
  std::vector<DrawGroup> solid;         // at most one per (shape, mirrored)
  std::vector<DrawGroup> seeThrough;
};

// Fully transparent shapes are left out, and those `keep` (asked with a shape's place in
// `meshes`) turns down. `view` is the camera's view matrix.
void sortMeshes(const std::vector<MeshInstance>& meshes, const Mat4& view, SortedMeshes& out,
                const std::function<bool(std::size_t)>& keep = nullptr);

struct GpuParticle {
  Vec3 position;
  float size;
  Color color;
  float glow;
};
static_assert(sizeof(GpuParticle) == 9 * sizeof(float));

// Visible particles, farthest first.
void sortParticles(const std::vector<Particle>& particles, const Mat4& view,
                   std::vector<GpuParticle>& out);

}  // namespace engine::gl
