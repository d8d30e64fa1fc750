/*
 * Sorts shadow casters by whether their placement has stayed the same over recent updates. Each
 * update compares every instance with what was recorded at the same list position, files it as
 * still or moving, and hashes the still ones into one key. The moving list can later be compared
 * with the copy last marked as drawn.
 */
#include "platform/render/gl/ShadowCasters.h"

#include <algorithm>

namespace engine::gl {

namespace {

// FNV-1a over raw bytes: the key only has to change when the still shapes do.
std::uint64_t mix(std::uint64_t hash, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  return hash;
}

bool casts(const MeshInstance& m) { return m.color.a >= 0.999f; }  // solid, as drawn

// How far the corner of a unit shape that moved most went from one placement to the other.
float farthestCornerMove(const Mat4& from, const Mat4& to) {
  float farthest = 0;
  for (int c = 0; c < 8; ++c) {
    const Vec3 corner{c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f};
    // The model matrix is affine, so no inner point moves farther than the farthest corner.
    farthest = std::max(farthest, length(transformPoint(to, corner) - transformPoint(from, corner)));
  }
  return farthest;
}

}  // namespace

bool ShadowCasters::settled(std::vector<Tracked>& tracked, std::size_t i, std::uint64_t what, const Mat4& model) {
  Tracked& t = tracked[i];
  // A count of -1 marks a fresh entry, so its first update gives 0 and the 31st in place gives 30,
  // which settles it.
  const bool inPlace = t.framesInPlace >= 0 && t.what == what && t.model == model;
  t = {what, model, inPlace ? t.framesInPlace + 1 : 0};
  return t.framesInPlace >= kFramesToSettle;
}

void ShadowCasters::addToKey(std::size_t i, std::uint64_t what, const Mat4& model) {
  stillKey_ = mix(stillKey_, &i, sizeof i);
  stillKey_ = mix(stillKey_, &what, sizeof what);
  stillKey_ = mix(stillKey_, model.data(), sizeof(Mat4));
}

void ShadowCasters::update(const std::vector<MeshInstance>& meshes, const std::vector<CustomMeshInstance>& customMeshes) {
  if (tracked_.size() != meshes.size()) tracked_.assign(meshes.size(), {0, {}, -1});
  if (trackedCustom_.size() != customMeshes.size()) trackedCustom_.assign(customMeshes.size(), {0, {}, -1});
  still_.clear();
  moving_.clear();
  stillCustom_.clear();
  movingCustom_.clear();
  stillKey_ = 14695981039346656037ull;
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const MeshInstance& m = meshes[i];
    const auto shape = static_cast<std::uint64_t>(m.shape);
    // Counted before the opacity test, so a see-through shape that turns solid in place is still
    // at once.
    const bool still = settled(tracked_, i, shape, m.model);
    if (!casts(m)) continue;
    (still ? still_ : moving_).push_back(m);
    if (still) addToKey(i, shape, m.model);
  }
  for (std::size_t i = 0; i < customMeshes.size(); ++i) {
    const CustomMeshInstance& m = customMeshes[i];
    const bool still = settled(trackedCustom_, i, m.mesh.id, m.model);
    (still ? stillCustom_ : movingCustom_).push_back(i);
    if (still) addToKey(i, m.mesh.id, m.model);
  }
}

bool ShadowCasters::movingWithin(float distance) const {
  // Custom meshes are not remembered by markMovingDrawn(), so a single moving one rules out reuse.
  if (!movingCustom_.empty() || moving_.size() != drawnMoving_.size()) return false;
  for (std::size_t i = 0; i < moving_.size(); ++i)
    if (moving_[i].shape != drawnMoving_[i].shape || farthestCornerMove(drawnMoving_[i].model, moving_[i].model) > distance)
      return false;
  return true;
}

}  // namespace engine::gl
