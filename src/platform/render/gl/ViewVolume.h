// What a camera (or the sun, for the shadow map) takes in, so that what it cannot see is
// left out before any of its vertices reach the driver: software GL shades and clips
// every vertex it is given on the drawing thread, seen or not.
#pragma once

#include <limits>
#include <optional>

#include "platform/render/gl/RenderMath.h"

namespace engine::gl {

// An axis-aligned box.
struct Box {
  Vec3 low, high;
  Vec3 corner(int i) const { return {(i & 1 ? high : low).x, (i & 2 ? high : low).y, (i & 4 ? high : low).z}; }
};
// `box` grown to take in `p`.
Box widened(const Box& box, Vec3 p);
// The world box around `local` placed by `model`.
Box placed(const Box& local, const Mat4& model);


// Depths along the view (view-space z) that something covers, or that a part of the
// view takes in.
struct DepthSpan {
  float nearest = -std::numeric_limits<float>::infinity();
  float deepest = std::numeric_limits<float>::infinity();
  bool overlaps(const DepthSpan& other) const { return nearest <= other.deepest && other.nearest <= deepest; }
};

class ViewVolume {
 public:
  // `viewProjection` maps the world to clip space. Under a perspective projection clip w
  // is the depth along the view; under an orthographic one the depths say nothing.
  explicit ViewVolume(const Mat4& viewProjection) : viewProjection_(viewProjection) {}

  // Nothing when the box lies wholly beyond one side of the volume (then none of it can
  // be drawn); else the depths its corners span. A box that straddles a corner of the
  // volume may be kept although unseen: keeping too much only costs time.
  std::optional<DepthSpan> seen(const Box& box) const;

 private:
  Mat4 viewProjection_;
};

}  // namespace engine::gl
