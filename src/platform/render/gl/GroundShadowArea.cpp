#include "platform/render/gl/GroundShadowArea.h"

#include <algorithm>

namespace engine::gl {

std::optional<GroundArea> groundShadowArea(const std::vector<MeshInstance>& meshes, Vec3 lightDirection,
                                           float groundHeight, float margin) {
  if (lightDirection.y >= 0) return std::nullopt;  // the sun never shines down on the ground
  std::optional<GroundArea> area;
  auto include = [&](float x, float z) {
    if (!area) area = GroundArea{x, z, x, z};
    area->minX = std::min(area->minX, x), area->maxX = std::max(area->maxX, x);
    area->minZ = std::min(area->minZ, z), area->maxZ = std::max(area->maxZ, z);
  };
  for (const MeshInstance& m : meshes) {
    if (m.color.a < 0.999f) continue;  // see-through shapes cast no shadow
    // Every unit shape lies within the cube -0.5..0.5: its corners bound the shadow.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 p = transformPoint(m.model, {corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                              corner & 4 ? 0.5f : -0.5f});
      // A corner below the ground still bounds where the shape crosses it.
      include(p.x, p.z);
      if (p.y <= groundHeight) continue;
      const float along = (groundHeight - p.y) / lightDirection.y;
      include(p.x + lightDirection.x * along, p.z + lightDirection.z * along);
    }
  }
  if (area) {
    area->minX -= margin, area->minZ -= margin;
    area->maxX += margin, area->maxZ += margin;
  }
  return area;
}

}  // namespace engine::gl
