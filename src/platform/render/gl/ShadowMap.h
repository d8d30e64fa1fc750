// Sun shadows: a depth picture of the solid shapes seen from the sun, covering a square
// area around the ground ahead of the camera.
//
// The square moves in steps of a few metres, so for most frames the sun's view stays put
// and the course's shadows (every shape that has not moved lately) are drawn once into a
// cached map. Each frame copies that map and draws only the moving shapes (the car) on top.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <optional>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

struct ShadowView {
  Mat4 lightViewProjection;  // world -> the shadow map's clip space
  Mat4 worldToMap;           // world -> shadow-map texture coordinates and depth, 0..1
  float texelSize;           // metres per shadow-map texel
  float depthPerMetre;       // map depth units per metre along the sunlight

  bool operator==(const ShadowView&) const = default;
};

// The sun's view for this camera, or nothing when the scene has no shadows (switched off,
// or the sun at or below the horizon). Pure math; `mapSize` is in texels.
std::optional<ShadowView> shadowViewFor(const Camera& camera, const Environment& environment,
                                        int mapSize);

// How far ahead of the camera (depth along its view, `cameraView` being its view matrix)
// a point between the heights `lowest` and `highest` can still lie within the mapped
// square. Whatever is deeper is in sunlight, and need not look its shadow up.
float shadowedDepth(const ShadowView& view, const Mat4& cameraView, float lowest, float highest);
// The same for the points of `box`: nothing when the box lies wholly outside the square.
std::optional<float> shadowedDepth(const ShadowView& view, const Mat4& cameraView, const Box& box);

class ShadowMap {
 public:
  static constexpr int kSize = 1024;

  ShadowMap();
  // Whether the cached course map was drawn for this view and these shapes (`courseKey`
  // names the still shapes and their places).
  bool courseMapIsFor(const ShadowView& view, std::uint64_t courseKey) const;
  // Clears the course map and leaves it bound, ready for the still shapes to be drawn
  // with depthProgram(); it is then kept for `view` and `courseKey`.
  void beginCourse(const ShadowView& view, std::uint64_t courseKey);
  // Copies the course map into the frame's map and leaves that bound for the moving shapes.
  void beginFrame();
  void end();
  void forget() { courseView_.reset(); }  // the next frame redraws the course map
  GLuint depthProgram() const { return program_.get(); }
  GLuint texture() const { return frame_.texture.get(); }

 private:
  struct DepthTarget {
    Texture texture;
    Framebuffer framebuffer;
  };
  static DepthTarget makeTarget();
  void setDrawingState();

  Program program_;
  DepthTarget course_, frame_;
  std::optional<ShadowView> courseView_;
  std::uint64_t courseKey_ = 0;
};

}  // namespace engine::gl
