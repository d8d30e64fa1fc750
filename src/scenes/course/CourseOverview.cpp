#include "scenes/course/CourseOverview.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "scenes/course/RacingLine.h"

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kPitch = 55;  // degrees down: steep enough to see the whole course, low enough to see its shape
constexpr float kDistance = 0.75f;  // of the course's longest side
constexpr float kSmallestCourse = 40;  // metres: a short course is not pictured closer than this
}  // namespace

CameraPose courseOverview(const RacingLine& line, bool tall) {
  Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  for (const RacingPoint& p : line.points()) {
    const Vec3 w = line.transform().transformPoint(p.position);
    low = {std::min(low.x, w.x), std::min(low.y, w.y), std::min(low.z, w.z)};
    high = {std::max(high.x, w.x), std::max(high.y, w.y), std::max(high.z, w.z)};
  }
  if (line.points().empty()) low = high = line.transform().position();
  const Vec3 centre = (low + high) * 0.5f;
  const float across = high.x - low.x, along = high.z - low.z;
  // Looking along z puts z up the picture, x across it.
  const bool lookAlongZ = (along > across) == tall;
  const float reach = std::max({across, along, kSmallestCourse});
  const Vec3 look = Quat::euler(kPitch, lookAlongZ ? 0 : 90, 0) * Vec3::forward();
  return {centre - look * (reach * kDistance), Quat::lookRotation(look)};
}

}  // namespace game
