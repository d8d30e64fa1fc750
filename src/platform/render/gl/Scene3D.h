// The draw list Renderer3D draws: a camera, the look of the sky and ground, and flat lists
// of shapes and particles. A scene walker fills one of these every frame (clear() keeps
// the vectors' capacity), so nothing here knows about game objects.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/gl/CustomMeshes.h"
#include "platform/render/gl/RenderMath.h"

namespace engine::gl {

// Unit shapes centred on the origin; the model matrix scales them to size.
enum class Shape : std::uint8_t {
  Box,       // cube spanning -0.5..0.5 on every axis
  Wedge,     // ramp in the same cube: bottom and +z faces full, the top slopes from the
             // bottom edge at z = -0.5 up to full height at z = +0.5 (drive up along +z)
  Cylinder,  // axis along x (a wheel): radius 0.5, x from -0.5 to 0.5
  Sphere,    // radius 0.5
};
inline constexpr int kShapeCount = 4;

struct Camera {
  Vec3 position{0, 2, -10};
  Quat rotation{};            // looks along rotate(rotation, +z), up is rotate(rotation, +y)
  float fovYDegrees = 60;     // vertical field of view
  float nearPlane = 0.1f;
  float farPlane = 600;
};

struct Environment {
  Color skyTop{0.25f, 0.55f, 0.95f};
  Color skyHorizon{0.78f, 0.90f, 1.0f};  // also the fog colour
  bool showGround = true;
  float groundHeight = 0;                // the ground is the plane y = groundHeight
  Color ground{0.45f, 0.75f, 0.35f};
  float groundTile = 8;                  // metres per checker tile; 0 = plain ground
  Vec3 lightDirection{0.4f, -1.0f, 0.3f};  // the way sunlight travels (need not be unit)
  Color light{1.0f, 0.96f, 0.88f};
  Color ambient{0.42f, 0.46f, 0.55f};
  bool showSun = true;                   // sun disc and glow in the sky, where light comes from
  float fogStart = 80;                   // metres; fog is full at fogEnd (capped near far)
  float fogEnd = 450;
  // Sun shadows cast by solid meshes onto meshes and ground. On software GL they cost
  // roughly a third of the frame; switch them off on slow machines.
  bool shadows = true;
  float shadowDistance = 60;             // metres ahead of the camera that get shadows
};

struct MeshInstance {
  Shape shape = Shape::Box;
  Mat4 model = identity();  // column-major; a negative determinant (mirror) is fine
  Color color{};            // alpha < 1: see-through, drawn after the solid shapes and
                            // casting no shadow
};

// A camera-facing soft round sprite (sparkle, flame, steam puff).
struct Particle {
  Vec3 position{};
  float size = 0.5f;  // diameter in metres
  Color color{};
  float glow = 0;     // 0 = ordinary see-through blend, 1 = adds light (fire, sparkles)
};

// Whole pixels of the window, counted from its top-left corner.
struct WindowArea {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Scene3D {
  Camera camera;
  Environment environment;
  std::vector<MeshInstance> meshes;
  std::vector<Particle> particles;
  std::vector<CustomMeshInstance> customMeshes;  // solid, drawn and shadowed like `meshes`
  // Parts of the window that the UI covers with opaque colour: what lies behind them is
  // never seen, and is not drawn.
  std::vector<WindowArea> hiddenByUi;

  void clear() {
    meshes.clear();
    particles.clear();
    customMeshes.clear();
    hiddenByUi.clear();
  }
  void add(Shape shape, const Mat4& model, Color color) { meshes.push_back({shape, model, color}); }
};

}  // namespace engine::gl
