#include "platform/render/gl/SkyArea.h"

#include <cmath>
#include <numbers>

namespace engine::gl {

ViewRays viewRays(const Camera& camera, float aspect) {
  const float tanY = std::tan(camera.fovYDegrees * std::numbers::pi_v<float> / 360.0f);
  return {rotate(camera.rotation, {0, 0, 1}), rotate(camera.rotation, {tanY * aspect, 0, 0}),
          rotate(camera.rotation, {0, tanY, 0})};
}

std::vector<Vec2> skyOutline(const Camera& camera, float aspect, float groundHeight, float groundReach) {
  const std::vector<Vec2> window{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const float height = camera.position.y - groundHeight;
  if (height <= 0 || groundReach <= 0) return window;
  // A pixel's view ray is linear in its window coordinates. A ray falling more steeply than height / reach hits
  // the ground within its reach; as no ray is longer than the window's corner rays, every
  // ray whose downward part exceeds height / reach times that length does. That bound is
  // linear too: the sky's part of the window is a half-plane of it.
  const auto [forward, right, up] = viewRays(camera, aspect);
  const float longest = std::sqrt(1 + dot(right, right) + dot(up, up));
  // Just above the ground the near plane cuts away the ground at the camera's feet, and
  // the sky must show there: a ray meets the ground at depth height / its fall.
  if (height < camera.nearPlane * longest) return window;
  const float steepest = height / groundReach * longest;
  auto skyward = [&](Vec2 p) { return forward.y + p.x * right.y + p.y * up.y + steepest; };
  std::vector<Vec2> outline;
  for (std::size_t i = 0; i < window.size(); ++i) {
    const Vec2 a = window[i], b = window[(i + 1) % window.size()];
    const float fa = skyward(a), fb = skyward(b);
    if (fa >= 0) outline.push_back(a);
    if ((fa >= 0) != (fb >= 0)) {
      const float t = fa / (fa - fb);
      outline.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  return outline;
}

}  // namespace engine::gl
