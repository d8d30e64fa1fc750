/*
 * Tests turned boxes for overlap and finds their world-axis bounds, both by measuring how far a
 * box reaches along an axis.
 */
#include "platform/physics/OrientedBox.h"

#include <array>
#include <cmath>

namespace engine {

namespace {
std::array<Vec3, 3> axesOf(Quat q) { return {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()}; }

// Half the length of the box's shadow on a unit axis. A cube of half size 1 turned 45 degrees
// about y reaches 0.707 + 0.707 = 1.414 along x.
float radiusAlong(const std::array<Vec3, 3>& axes, Vec3 half, Vec3 axis) {
  return std::fabs(dot(axes[0], axis)) * half.x + std::fabs(dot(axes[1], axis)) * half.y +
         std::fabs(dot(axes[2], axis)) * half.z;
}
}  // namespace

bool OrientedBox::overlaps(const OrientedBox& other) const {
  const auto a = axesOf(rotation);
  const auto b = axesOf(other.rotation);
  const Vec3 between = other.center - center;
  auto separatedOn = [&](Vec3 axis) {
    float len = axis.length();
    if (len < 1e-6f) return false;  // parallel edges: the face axes decide
    axis = axis / len;
    float gap = std::fabs(dot(between, axis));
    // With >=, touching boxes count as separated.
    return gap >= radiusAlong(a, halfExtents, axis) + radiusAlong(b, other.halfExtents, axis);
  };
  for (int i = 0; i < 3; ++i) {
    if (separatedOn(a[i]) || separatedOn(b[i])) return false;
  }
  // Two boxes can be apart edge to edge with no face axis showing it, so the nine edge pairs are
  // tried too.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (separatedOn(cross(a[i], b[j]))) return false;
    }
  }
  return true;
}

Vec3 OrientedBox::aabbHalfExtents() const {
  const auto a = axesOf(rotation);
  return {radiusAlong(a, halfExtents, Vec3::right()), radiusAlong(a, halfExtents, Vec3::up()),
          radiusAlong(a, halfExtents, Vec3::forward())};
}

}  // namespace engine
