#include "platform/render/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/render/gl/Shaders3D.h"

namespace engine::gl {

namespace {
constexpr float kDepthRange = 400;  // metres along the sunlight covered by the map
// The square's centre moves in steps of this many texels (about 4 m with the usual
// 60 m shadow distance): the course map is redrawn a few times a second at speed.
constexpr float kStepTexels = 52;
}

std::optional<ShadowView> shadowViewFor(const Camera& camera, const Environment& environment,
                                        int mapSize) {
  Vec3 travel = normalize(environment.lightDirection);
  if (!environment.shadows || environment.shadowDistance <= 0 || mapSize <= 0 ||
      travel.y > -0.05f)
    return std::nullopt;

  // A square in the sun's view, centred a little ahead of the camera along the ground so
  // that more of it lies where the camera looks.
  Vec3 forward = rotate(camera.rotation, {0, 0, 1});
  Vec3 flatForward = normalize(Vec3{forward.x, 0, forward.z});
  float radius = environment.shadowDistance * 0.65f;
  Vec3 centre = camera.position + flatForward * (environment.shadowDistance * 0.35f);
  Vec3 worldUp = std::fabs(travel.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 right = normalize(cross(worldUp, travel));
  Vec3 up = cross(travel, right);
  // Snap the square to steps of whole texels: shadow edges do not crawl as the camera
  // moves, and between steps the view is the same, so the course map can be kept.
  // Height along the light does not move the picture: keep the eye on a fixed grid too.
  // The centre is rebuilt from its whole steps alone, so within a step it is the same
  // to the last bit (moving it by the rounding error would redraw the map every frame).
  float texel = 2 * radius / static_cast<float>(mapSize);
  float step = texel * kStepTexels;
  auto steps = [&](Vec3 axis) { return std::round(dot(centre, axis) / step) * step; };
  centre = right * steps(right) + up * steps(up) + travel * steps(travel);

  Vec3 eye = centre - travel * (kDepthRange * 0.5f);
  Mat4 lightView = {right.x, up.x, travel.x, 0, right.y, up.y, travel.y, 0,
                    right.z, up.z, travel.z, 0, -dot(right, eye), -dot(up, eye), -dot(travel, eye), 1};
  Mat4 ortho = identity();
  ortho[0] = 1 / radius;
  ortho[5] = 1 / radius;
  ortho[10] = 2 / kDepthRange;
  ortho[14] = -1;
  ShadowView view;
  view.lightViewProjection = multiply(ortho, lightView);
  const Mat4 clipToTexture = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
  view.worldToMap = multiply(clipToTexture, view.lightViewProjection);
  view.texelSize = texel;
  view.depthPerMetre = 0.5f * ortho[10];
  return view;
}

float shadowedDepth(const ShadowView& view, const Mat4& cameraView, float lowest, float highest) {
  // The square swept along the sunlight and cut by the two heights is a slanted box; its
  // deepest corner bounds the depth of all of it. A corner of the square is a line along
  // the sunlight: the point at map depth 0 plus map depth times `alongLight`.
  const Mat4 mapToWorld = inverse(view.worldToMap);
  const Vec4 light = transform(mapToWorld, {0, 0, 1, 0});
  const Vec3 alongLight{light.x, light.y, light.z};
  float deepest = -std::numeric_limits<float>::infinity();
  for (float u : {0.0f, 1.0f}) {
    for (float v : {0.0f, 1.0f}) {
      const Vec3 edge = transformPoint(mapToWorld, {u, v, 0});
      for (float height : {lowest, highest}) {
        const Vec3 corner = edge + alongLight * ((height - edge.y) / alongLight.y);
        deepest = std::max(deepest, transformPoint(cameraView, corner).z);
      }
    }
  }
  return deepest;
}

std::optional<float> shadowedDepth(const ShadowView& view, const Mat4& cameraView, const Box& box) {
  Vec2 low{1, 1}, high{0, 0};  // the box's extent in map coordinates
  float boxDepth = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < 8; ++i) {
    const Vec3 inMap = transformPoint(view.worldToMap, box.corner(i));
    low = {std::min(low.x, inMap.x), std::min(low.y, inMap.y)};
    high = {std::max(high.x, inMap.x), std::max(high.y, inMap.y)};
    boxDepth = std::max(boxDepth, transformPoint(cameraView, box.corner(i)).z);
  }
  if (high.x <= 0 || high.y <= 0 || low.x >= 1 || low.y >= 1) return std::nullopt;
  return std::min(boxDepth, shadowedDepth(view, cameraView, box.low.y, box.high.y));
}

TexelRect texelsCovered(const ShadowView& view, const std::vector<MeshInstance>& shapes, int mapSize) {
  const float size = static_cast<float>(mapSize);
  auto texel = [&](float at) { return static_cast<int>(std::floor(std::clamp(at * size, -2.0f, size + 2.0f))); };
  TexelRect area;
  for (const MeshInstance& m : shapes) {
    // Every unit shape lies within the cube -0.5..0.5: its corners bound what it covers.
    constexpr float kNone = std::numeric_limits<float>::infinity();
    Vec2 low{kNone, kNone}, high{-kNone, -kNone};
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
      const Vec3 inMap = transformPoint(view.worldToMap, transformPoint(m.model, local));
      low = {std::min(low.x, inMap.x), std::min(low.y, inMap.y)};
      high = {std::max(high.x, inMap.x), std::max(high.y, inMap.y)};
    }
    // A texel is drawn when its centre lies inside: one texel of margin all round is ample.
    const TexelRect covered{std::max(texel(low.x) - 1, 0), std::max(texel(low.y) - 1, 0),
                            std::min(texel(high.x) + 2, mapSize), std::min(texel(high.y) + 2, mapSize)};
    if (covered.empty()) continue;
    area = area.empty() ? covered
                        : TexelRect{std::min(area.x0, covered.x0), std::min(area.y0, covered.y0),
                                    std::max(area.x1, covered.x1), std::max(area.y1, covered.y1)};
  }
  return area;
}

ShadowMap::ShadowMap() : course_(makeTarget()), frame_(makeTarget()) {
  const std::string header = "#version 330 core\n#define SHADOWS 0\n";
  program_ = Program(buildProgram("shadow", header + shaders3d::kShadowVertex,
                                  header + shaders3d::kShadowFragment));
}

ShadowMap::DepthTarget ShadowMap::makeTarget() {
  DepthTarget target{Texture(newTexture()), Framebuffer()};
  glBindTexture(GL_TEXTURE_2D, target.texture.get());
  // 16 bits resolve 6 mm over the 400 m depth range, far finer than a texel (7 cm): the
  // two maps take half the memory of 24-bit depth.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // Linear filtering of a compared depth texture blends four comparisons: soft edges for
  // the price of one lookup.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  target.framebuffer = Framebuffer(fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture.get(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return target;
}

bool ShadowMap::courseMapIsFor(const ShadowView& view, std::uint64_t courseKey) const {
  return courseView_ && *courseView_ == view && courseKey_ == courseKey;
}

void ShadowMap::beginCourse(const ShadowView& view, std::uint64_t courseKey) {
  courseView_ = view;
  courseKey_ = courseKey;
  differsFromCourse_ = kWholeMap;
  glBindFramebuffer(GL_FRAMEBUFFER, course_.framebuffer.get());
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  setDrawingState();
}

void ShadowMap::beginFrame(const TexelRect& movingArea) {
  restoreFromCourse(differsFromCourse_);
  differsFromCourse_ = movingArea;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer.get());
  glViewport(0, 0, kSize, kSize);
  setDrawingState();
  // What is drawn now is undone next frame by copying the same patch back: keep it inside.
  glEnable(GL_SCISSOR_TEST);
  glScissor(movingArea.x0, movingArea.y0, movingArea.x1 - movingArea.x0, movingArea.y1 - movingArea.y0);
}

void ShadowMap::restoreFromCourse(const TexelRect& area) {
  if (area.empty()) return;
  const GLsizei width = area.x1 - area.x0, height = area.y1 - area.y0;
  // A plain copy where the driver has one; a blit is drawn like any other pass.
  if (epoxy_has_gl_extension("GL_ARB_copy_image")) {
    glCopyImageSubData(course_.texture.get(), GL_TEXTURE_2D, 0, area.x0, area.y0, 0, frame_.texture.get(),
                       GL_TEXTURE_2D, 0, area.x0, area.y0, 0, width, height, 1);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, course_.framebuffer.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.framebuffer.get());
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(area.x0, area.y0, area.x1, area.y1, area.x0, area.y0, area.x1, area.y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  }
}

void ShadowMap::setDrawingState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // both sides cast: open or thin shapes still throw a shadow
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(program_.get());
}

void ShadowMap::end() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
