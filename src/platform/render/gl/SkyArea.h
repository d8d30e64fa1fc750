// Where in the window the sky can show. The ground reaches far round the camera, so below
// a line a little under the horizon it covers every pixel: the sky, drawn last, need not
// even test those pixels' depth (on software GL that test is most of the sky's cost).
#pragma once

#include <vector>

#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

// The outline of the window part where the sky may show, in normalised device
// coordinates, corner by corner round it (a convex polygon): the whole window when the
// camera is not above the ground, nothing when the ground covers all of it. The ground
// is the plane y = `groundHeight`, drawn at least `groundReach` metres round the camera.
std::vector<Vec2> skyOutline(const Camera& camera, float aspect, float groundHeight, float groundReach);

}  // namespace engine::gl
