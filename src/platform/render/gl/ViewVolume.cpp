/*
 * Finds the world box round a placed local box and tests such boxes against a view in clip space.
 * Both work on the eight corners alone.
 */
#include "platform/render/gl/ViewVolume.h"

#include <algorithm>

namespace engine::gl {

Box widened(const Box& box, Vec3 p) {
  return {{std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z)},
          {std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z)}};
}

Box placed(const Box& local, const Mat4& model) {
  const Vec3 first = transformPoint(model, local.corner(0));
  // Starts from a real corner, since an empty box at the origin would stretch the result to
  // include the origin.
  Box world{first, first};
  for (int i = 1; i < 8; ++i) world = widened(world, transformPoint(model, local.corner(i)));
  return world;
}

std::optional<DepthSpan> ViewVolume::seen(const Box& box) const {
  // One bit per clip plane a corner lies beyond; a plane all eight lie beyond hides the box.
  unsigned beyondAll = 0x3f;
  DepthSpan span{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (int i = 0; i < 8; ++i) {
    const Vec3 c = box.corner(i);
    const Vec4 clip = transform(viewProjection_, {c.x, c.y, c.z, 1});
    // Comparing with w instead of dividing by it keeps the tests valid for corners behind the
    // camera, where w is negative or zero.
    const unsigned beyond = (clip.x < -clip.w ? 1u : 0u) | (clip.x > clip.w ? 2u : 0u) |
                            (clip.y < -clip.w ? 4u : 0u) | (clip.y > clip.w ? 8u : 0u) |
                            (clip.z < -clip.w ? 16u : 0u) | (clip.z > clip.w ? 32u : 0u);
    beyondAll &= beyond;
    span.nearest = std::min(span.nearest, clip.w);
    span.deepest = std::max(span.deepest, clip.w);
  }
  if (beyondAll != 0) return std::nullopt;
  return span;
}

}  // namespace engine::gl
