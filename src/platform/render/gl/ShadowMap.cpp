#include "platform/render/gl/ShadowMap.h"

#include <cmath>
#include <string>

#include "platform/render/gl/Shaders3D.h"

namespace engine::gl {

namespace {
constexpr float kDepthRange = 400;  // metres along the sunlight covered by the map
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
  // Snap the square to whole texels so shadow edges do not crawl as the camera moves.
  float texel = 2 * radius / static_cast<float>(mapSize);
  float along = dot(centre, right), above = dot(centre, up);
  centre = centre + right * (std::round(along / texel) * texel - along) +
           up * (std::round(above / texel) * texel - above);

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
  return view;
}

ShadowMap::ShadowMap() {
  const std::string header = "#version 330 core\n#define SHADOWS 0\n";
  program_ = Program(buildProgram("shadow", header + shaders3d::kShadowVertex,
                                  header + shaders3d::kShadowFragment));
  texture_ = Texture(newTexture());
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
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
  framebuffer_ = Framebuffer(fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_.get(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // both sides cast: open or thin shapes still throw a shadow
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(program_.get());
}

void ShadowMap::end() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
