// Where in the window the sky can show. The ground reaches far round the camera, so below
// a line a little under the horizon it covers every pixel: the sky, drawn last, need not
// even test those pixels' depth (on software GL that test is most of the sky's cost).
#pragma once

#include <vector>

#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

// A pixel's view ray is forward + x * right + y * up for its window coordinates x, y in
// -1..1: right and up are scaled to the view's half extents at distance 1.
struct ViewRays {
  Vec3 forward, right, up;
};
ViewRays viewRays(const Camera& camera, float aspect);

// The outline of the window part where the sky may show, in normalised device
// coordinates, corner by corner round it (a convex polygon): the whole window when the
// camera is not above the ground, nothing when the ground covers all of it. The ground
// is the plane y = `groundHeight`, drawn at least `groundReach` metres round the camera
// (0 when there is no ground).
std::vector<Vec2> skyOutline(const Camera& camera, float aspect, float groundHeight, float groundReach);

}  // namespace engine::gl
