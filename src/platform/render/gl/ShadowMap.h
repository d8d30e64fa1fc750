// Sun shadows: a depth picture of the solid shapes seen from the sun, covering a square
// area around the ground ahead of the camera.
//
// The square moves in steps of a few metres, so for most frames the sun's view stays put
// and the course's shadows (every shape that has not moved lately) are drawn once into a
// cached map. The frame's map is that map with the moving shapes (the car) drawn on top:
// each frame only the patch they covered the frame before is copied back from the cached
// map, not all of it.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <optional>
#include <vector>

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

// Shadow-map texels [x0, x1) x [y0, y1).
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const TexelRect&) const = default;
};

// Every texel that `shapes` (unit shapes placed by their model matrices) can cover in the
// map of `view`, `mapSize` texels square; empty when none of them reaches the map.
TexelRect texelsCovered(const ShadowView& view, const std::vector<MeshInstance>& shapes, int mapSize);

class ShadowMap {
 public:
  static constexpr int kSize = 1024;
  static constexpr TexelRect kWholeMap{0, 0, kSize, kSize};

  ShadowMap();
  // Whether the cached course map was drawn for this view and these shapes (`courseKey`
  // names the still shapes and their places).
  bool courseMapIsFor(const ShadowView& view, std::uint64_t courseKey) const;
  // Clears the course map and leaves it bound, ready for the still shapes to be drawn
  // with depthProgram(); it is then kept for `view` and `courseKey`.
  void beginCourse(const ShadowView& view, std::uint64_t courseKey);
  // Brings the frame's map back to the course map and leaves it bound for the moving
  // shapes, which are drawn only within `movingArea` (the texels they can cover).
  void beginFrame(const TexelRect& movingArea);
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
  void restoreFromCourse(const TexelRect& area);

  Program program_;
  DepthTarget course_, frame_;
  std::optional<ShadowView> courseView_;
  std::uint64_t courseKey_ = 0;
  TexelRect differsFromCourse_ = kWholeMap;  // where the frame's map may not match the course map
};

}  // namespace engine::gl
