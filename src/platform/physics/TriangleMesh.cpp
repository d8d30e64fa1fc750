/*
 * Numbers meshes from an atomic counter starting at 1 and finds their bounds by scanning every
 * position.
 */
#include "platform/physics/TriangleMesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

std::uint64_t TriangleMesh::nextId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Vec3 TriangleMesh::boundsMin() const {
  // With no first position to start from, an empty mesh gets a default Vec3.
  if (positions.empty()) return {};
  Vec3 m = positions.front();
  for (const Vec3& p : positions) m = {std::min(m.x, p.x), std::min(m.y, p.y), std::min(m.z, p.z)};
  return m;
}

Vec3 TriangleMesh::boundsMax() const {
  if (positions.empty()) return {};
  Vec3 m = positions.front();
  for (const Vec3& p : positions) m = {std::max(m.x, p.x), std::max(m.y, p.y), std::max(m.z, p.z)};
  return m;
}

}  // namespace engine
