// Draws a Scene3D into the window: sky gradient, ground plane, instanced shapes (one draw
// call per shape), sun shadows, then soft camera-facing particles.
//
//   Renderer3D renderer;                      // after the Window (its GL context)
//   renderer.setRenderResolution(960, 540);   // optional: draw smaller, scale up
//   renderer.render(scene, windowWidth, windowHeight);
//   ... Renderer2D overlay, screenshot(), window.swap()
//
// render() leaves the window's framebuffer bound with depth testing off, ready for 2D.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

class Renderer3D {
 public:
  Renderer3D();  // needs a current GL 3.3 context; throws std::runtime_error on failure
  ~Renderer3D();
  Renderer3D(const Renderer3D&) = delete;
  Renderer3D& operator=(const Renderer3D&) = delete;

  // The 3D view is drawn at this size and scaled up to fill the window (the picture keeps
  // the window's aspect ratio either way). 0, 0 draws at the window's own size. Software
  // GL is bound by pixels shaded, so a smaller size is the strongest speed knob.
  void setRenderResolution(int width, int height);
  std::pair<int, int> renderResolution() const;

  // Draws the whole window (everything behind the UI). Window size in pixels.
  void render(const Scene3D& scene, int windowWidth, int windowHeight);

  // Frees a mesh given triangle by triangle now, not after it has gone unused for a
  // while: one drawn for a single picture.
  void forgetMesh(std::uint64_t id);

  struct Stats {
    int drawCalls = 0;
    int meshes = 0;
    int particles = 0;
  };
  const Stats& lastFrame() const;

  // The matrix render() uses for `camera` (projection * view) with the window's aspect.
  static Mat4 viewProjection(const Camera& camera, float aspect);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
