// The part of the ground that the sun's shadows can reach: under the solid shapes and
// along the sunlight from them. Shading the ground samples the shadow map four times a
// pixel, the costliest part of a frame on software GL; outside this area the ground is
// always in sunlight and is drawn without those lookups.
#pragma once

#include <optional>
#include <vector>

#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

struct GroundArea {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

// `lightDirection` is the way sunlight travels (pointing down); `margin` (metres) widens
// the area by what the shadow filter and its offsets reach. Empty when no shape is solid.
std::optional<GroundArea> groundShadowArea(const std::vector<MeshInstance>& meshes, Vec3 lightDirection,
                                           float groundHeight, float margin);

}  // namespace engine::gl
