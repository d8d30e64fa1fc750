#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/MeshShape.h"
#include "platform/physics/TriangleMesh.h"

namespace engine {

// What the renderer draws for an object: one unit shape, sized and coloured, or
// the triangles of `mesh` (drawn solid; the alpha of its colour is ignored). The
// component's enabled flag is the game's "renderer enabled". The drawn model is
// object transform (with scale) * translate(center) * scale(size), and for a mesh
// object transform * translate(center).
class MeshRenderer : public Component {
 public:
  struct TextureOffset {
    float x = 0, y = 0;
  };

  MeshShape shape = MeshShape::Box;
  Vec3 size = Vec3::one();
  Vec3 center{};
  Color color = Color::white();
  SharedMesh mesh;
  // The material's main texture offset ("_MainTex"); scrolling surfaces move it.
  TextureOffset textureOffset;

  void describe(Json& out) const override {
    out["enabled"] = enabled();
    out["color"] = {color.r, color.g, color.b, color.a};
  }
};

}  // namespace engine
