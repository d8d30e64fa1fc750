#include "platform/render/gl/ShadowCasters.h"

namespace engine::gl {

namespace {

// FNV-1a over raw bytes: the key only has to change when the still shapes do.
std::uint64_t mix(std::uint64_t hash, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  return hash;
}

bool casts(const MeshInstance& m) { return m.color.a >= 0.999f; }  // solid, as drawn

}  // namespace

void ShadowCasters::update(const std::vector<MeshInstance>& meshes) {
  if (tracked_.size() != meshes.size()) tracked_.assign(meshes.size(), {Shape::Box, {}, -1});
  still_.clear();
  moving_.clear();
  stillKey_ = 14695981039346656037ull;
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const MeshInstance& m = meshes[i];
    Tracked& t = tracked_[i];
    const bool inPlace = t.framesInPlace >= 0 && t.shape == m.shape && t.model == m.model;
    t = {m.shape, m.model, inPlace ? t.framesInPlace + 1 : 0};
    if (!casts(m)) continue;
    if (t.framesInPlace < kFramesToSettle) {
      moving_.push_back(m);
      continue;
    }
    still_.push_back(m);
    stillKey_ = mix(stillKey_, &i, sizeof i);
    stillKey_ = mix(stillKey_, &m.shape, sizeof m.shape);
    stillKey_ = mix(stillKey_, m.model.data(), sizeof(Mat4));
  }
}

}  // namespace engine::gl
