#pragma once
// The line a good driver takes through a course, with the speed to hold at each
// point. It sits on the course's root object; points are in the root's frame.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "scenes/course/CourseFile.h"

namespace game {

class RacingLine : public engine::Component {
 public:
  // Where a position lies along the line.
  struct Place {
    int segment = 0;       // from point `segment` to point `segment + 1`
    float along = 0;       // distance from the first point, along the line
    float offset = 0;      // distance from the position to the line
  };

  void setPoints(std::vector<RacingPoint> points);
  const std::vector<RacingPoint>& points() const { return points_; }
  float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  int segmentCount() const { return static_cast<int>(points_.size()) - 1; }

  // The nearest place on segments first..last (clamped to the line).
  Place nearest(engine::Vec3 local, int first, int last) const;
  Place nearest(engine::Vec3 local) const { return nearest(local, 0, segmentCount() - 1); }
  // The point and the speed at a distance along the line (clamped to its ends).
  engine::Vec3 positionAt(float along) const;
  float speedAt(float along) const;
  // The segment holding a distance along the line.
  int segmentAt(float along) const;

  void describe(engine::Json& out) const override {
    out["points"] = points_.size();
    out["length"] = length();
  }

 private:
  std::vector<RacingPoint> points_;
  std::vector<float> cumulative_;  // distance from the first point to each point
};

}  // namespace game
