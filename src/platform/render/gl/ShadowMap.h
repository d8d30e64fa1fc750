// Sun shadows: a depth picture of the solid shapes seen from the sun, covering a square
// area around the ground ahead of the camera.
#pragma once

#include <epoxy/gl.h>

#include <optional>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

struct ShadowView {
  Mat4 lightViewProjection;  // world -> the shadow map's clip space
  Mat4 worldToMap;           // world -> shadow-map texture coordinates and depth, 0..1
  float texelSize;           // metres per shadow-map texel
};

// The sun's view for this camera, or nothing when the scene has no shadows (switched off,
// or the sun at or below the horizon). Pure math; `mapSize` is in texels.
std::optional<ShadowView> shadowViewFor(const Camera& camera, const Environment& environment,
                                        int mapSize);

class ShadowMap {
 public:
  static constexpr int kSize = 1024;

  ShadowMap();
  // Clears the map and leaves its framebuffer bound with the viewport set, ready for the
  // shapes to be drawn into it with depthProgram().
  void begin();
  void end();
  GLuint depthProgram() const { return program_.get(); }
  GLuint texture() const { return texture_.get(); }

 private:
  Program program_;
  Texture texture_;
  Framebuffer framebuffer_;
};

}  // namespace engine::gl
