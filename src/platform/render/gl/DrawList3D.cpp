/*
 * Both sorts use view-space z as depth, growing away from the camera here, and clear the caller's
 * output before filling it. Meshes are filtered into solid and see-through lists, ordered
 * separately, then appended to one instance array, so the group offsets of both lists index that
 * same array.
 */
#include "platform/render/gl/DrawList3D.h"

#include <algorithm>

namespace engine::gl {

namespace {

struct Item {
  // Points into the caller's mesh list, so an Item must not outlive it.
  const MeshInstance* mesh;
  float depth;
  bool mirrored;
  int layer;
};

Color clampColor(Color c) {
  return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
          std::clamp(c.a, 0.f, 1.f)};
}

// Opens a group whenever shape or handedness differs from the previous item. Solid items arrive
// sorted by both; see-through ones keep their depth order, so shapes A, B, A make three groups.
void collect(const std::vector<Item>& items, SortedMeshes& out, std::vector<DrawGroup>& groups) {
  for (const Item& item : items) {
    if (groups.empty() || groups.back().shape != item.mesh->shape ||
        groups.back().mirrored != item.mirrored)
      groups.push_back({item.mesh->shape, item.mirrored, static_cast<int>(out.instances.size()), 0});
    ++groups.back().count;
    out.instances.push_back({item.mesh->model, clampColor(item.mesh->color), static_cast<float>(item.layer)});
  }
}

}  // namespace

void sortMeshes(const std::vector<MeshInstance>& meshes, const Mat4& view, SortedMeshes& out,
                const std::function<bool(std::size_t)>& keep) {
  std::vector<Item> solid, seeThrough;
  solid.reserve(meshes.size());
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const MeshInstance& m = meshes[i];
    if (m.color.a <= 0 || (keep && !keep(i))) continue;
    // Depth is that of the model's origin, its translation column. The layer comes from the place
    // in the scene, not in the sorted list, so it stays put as the camera moves: shape 6 gets
    // layer 2.
    Item item{&m, transformPoint(view, {m.model[12], m.model[13], m.model[14]}).z,
              determinant3x3(m.model) < 0, static_cast<int>(i % kDepthLayers)};
    (m.color.a < 0.999f ? seeThrough : solid).push_back(item);
  }
  std::sort(solid.begin(), solid.end(), [](const Item& a, const Item& b) {
    if (a.mesh->shape != b.mesh->shape) return a.mesh->shape < b.mesh->shape;
    if (a.mirrored != b.mirrored) return b.mirrored;
    return a.depth < b.depth;
  });
  // Stable, so shapes at equal depth keep their scene order instead of swapping as they blend.
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const Item& a, const Item& b) { return a.depth > b.depth; });
  out.instances.clear();
  out.solid.clear();
  out.seeThrough.clear();
  collect(solid, out, out.solid);
  collect(seeThrough, out, out.seeThrough);
}

void sortParticles(const std::vector<Particle>& particles, const Mat4& view,
                   std::vector<GpuParticle>& out) {
  struct Keyed {
    float depth;
    GpuParticle particle;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(particles.size());
  for (const Particle& p : particles)
    if (p.size > 0 && p.color.a > 0)
      keyed.push_back({transformPoint(view, p.position).z,
                       {p.position, p.size, clampColor(p.color), std::clamp(p.glow, 0.f, 1.f)}});
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return a.depth > b.depth; });
  out.clear();
  for (const Keyed& k : keyed) out.push_back(k.particle);
}

}  // namespace engine::gl
