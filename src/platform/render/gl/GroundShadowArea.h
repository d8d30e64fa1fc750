// The part of the ground that the sun's shadows can reach: under the solid shapes and
// along the sunlight from them, within the shadow map. Shading the ground samples the
// shadow map four times a pixel, the costliest part of a frame on software GL; outside
// this outline the ground is always in sunlight and is drawn without those lookups.
//
// Outlines are convex polygons on the ground, corners in x, z (as Vec2 x, y) running
// counter-clockwise (positive area); an empty outline is no area at all.
#pragma once

#include <vector>

#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

struct GroundSquare {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

// Where the solid `meshes` can throw shadow on the ground at `groundHeight`.
// `lightDirection` is the way sunlight travels (pointing down); `margin` (metres) widens
// the outline by what the shadow filter and its offsets reach.
std::vector<Vec2> groundShadowOutline(const std::vector<MeshInstance>& meshes, Vec3 lightDirection,
                                      float groundHeight, float margin);
// The ground that `worldToMap` (world -> shadow-map texture coordinates) maps into the
// shadow map, widened by `margin` metres; beyond it nothing is ever in shadow.
std::vector<Vec2> shadowMapFootprint(const Mat4& worldToMap, float groundHeight, float margin);
std::vector<Vec2> outlineOf(const GroundSquare& square);
// What lies within both outlines.
std::vector<Vec2> intersect(const std::vector<Vec2>& outline, const std::vector<Vec2>& within);

// Triangles (three corners each, appended to `corners`) that tile `square` outside the
// convex `outline`, which lies within it; with no outline, the whole square. An edge
// between two triangles, here or of tileInside(outline), is whole on both sides, so no
// pixel falls between them.
void tileAround(const GroundSquare& square, const std::vector<Vec2>& outline, std::vector<Vec2>& corners);
void tileInside(const std::vector<Vec2>& outline, std::vector<Vec2>& corners);

}  // namespace engine::gl
