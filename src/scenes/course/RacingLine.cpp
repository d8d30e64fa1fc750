/*
 * Measures a polyline by distance: setPoints builds a running total of segment lengths, nearest
 * projects a position onto the segments, and the lookups turn a distance back into a segment and
 * blend its two ends. The points and their totals must match in size, so they are replaced
 * together. With fewer than two points there is no segment, and the queries return early.
 */
#include "scenes/course/RacingLine.h"

#include <algorithm>

namespace game {

using engine::Vec3;

void RacingLine::setPoints(std::vector<RacingPoint> points) {
  points_ = std::move(points);
  cumulative_.assign(points_.size(), 0.0f);
  for (size_t i = 1; i < points_.size(); ++i) {
    cumulative_[i] = cumulative_[i - 1] + engine::distance(points_[i].position, points_[i - 1].position);
  }
}

RacingLine::Place RacingLine::nearest(Vec3 local, int first, int last) const {
  Place best;
  if (points_.size() < 2) return best;
  first = std::clamp(first, 0, segmentCount() - 1);
  last = std::clamp(last, first, segmentCount() - 1);
  float bestDistance = -1;
  for (int s = first; s <= last; ++s) {
    Vec3 a = points_[s].position, b = points_[s + 1].position;
    Vec3 ab = b - a;
    float lengthSq = engine::dot(ab, ab);
    // Clamping keeps the foot of the perpendicular on the segment; two coincident points give t =
    // 0 instead of a division by zero.
    float t = lengthSq > 0 ? std::clamp(engine::dot(local - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    float d = engine::distance(local, a + ab * t);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = {s, cumulative_[s] + (cumulative_[s + 1] - cumulative_[s]) * t, d};
    }
  }
  return best;
}

int RacingLine::segmentAt(float along) const {
  if (points_.size() < 2) return 0;
  // Finds the first total greater than `along`; the segment starts one before it. With totals 0,
  // 10, 25, a distance of 10 gives segment 1, and 25 gives 2, clamped back to 1.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), along);
  int s = static_cast<int>(it - cumulative_.begin()) - 1;
  return std::clamp(s, 0, segmentCount() - 1);
}

Vec3 RacingLine::positionAt(float along) const {
  if (points_.empty()) return {};
  if (points_.size() == 1) return points_[0].position;
  int s = segmentAt(along);
  float span = cumulative_[s + 1] - cumulative_[s];
  float t = span > 0 ? std::clamp((along - cumulative_[s]) / span, 0.0f, 1.0f) : 0.0f;
  return engine::lerp(points_[s].position, points_[s + 1].position, t);
}

float RacingLine::speedAt(float along) const {
  if (points_.empty()) return 0;
  if (points_.size() == 1) return points_[0].speed;
  int s = segmentAt(along);
  float span = cumulative_[s + 1] - cumulative_[s];
  float t = span > 0 ? std::clamp((along - cumulative_[s]) / span, 0.0f, 1.0f) : 0.0f;
  return points_[s].speed + (points_[s + 1].speed - points_[s].speed) * t;
}

}  // namespace game
