#include "platform/render/gl/Renderer3D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <string>

#include "platform/render/gl/DrawList3D.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GroundShadowArea.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/ShadowCasters.h"
#include "platform/render/gl/ShadowMap.h"
#include "platform/render/gl/Shaders3D.h"
#include "platform/render/gl/ShapeMeshes.h"
#include "platform/render/gl/SkyArea.h"
#include "platform/render/gl/ViewVolume.h"

namespace engine::gl {

namespace {

GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }
void setVec3(GLuint program, const char* name, Vec3 v) {
  glUniform3f(uniform(program, name), v.x, v.y, v.z);
}
void setRgb(GLuint program, const char* name, Color c) {
  glUniform3f(uniform(program, name), c.r, c.g, c.b);
}
void setMat4(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(uniform(program, name), 1, GL_FALSE, m.data());
}
Vec3 times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

std::string header(bool shadows) {
  return std::string("#version 330 core\n#define SHADOWS ") + (shadows ? "1\n" : "0\n");
}

// A lit pass in its two variants: with the shadow-map lookup and without.
struct LitProgram {
  Program withShadows, withoutShadows;
  LitProgram(std::string_view name, const char* vertex, const char* fragment)
      : withShadows(buildProgram(name, header(true) + vertex, header(true) + fragment)),
        withoutShadows(buildProgram(name, header(false) + vertex, header(false) + fragment)) {}
  GLuint get(bool shadows) const { return shadows ? withShadows.get() : withoutShadows.get(); }
};

Program plainProgram(std::string_view name, const char* vertex, const char* fragment, const char* defines = "") {
  return Program(buildProgram(name, header(false) + defines + vertex, header(false) + defines + fragment));
}

// A part of the view drawn with one lit program: what has clip.x * depth + clip.y >= 0
// while clipping is on, pushed back by `push` depth steps. Only what reaches into its
// depths is given to it.
struct ViewPart {
  bool shadowed = false;
  Vec2 clip{0, 1};
  float push = 0;
  DepthSpan depths;
};
constexpr std::size_t kMaxViewParts = 2;

constexpr Box kUnitShape{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};  // holds every Shape

struct ShapeGeometry {
  VertexArray vao;
  Buffer vertices, indices;
  GLsizei indexCount = 0;
};

}  // namespace

struct Renderer3D::Impl {
  LitProgram meshProgram{"mesh", shaders3d::kMeshVertex, shaders3d::kMeshFragment};
  LitProgram groundProgram{"ground", shaders3d::kGroundVertex, shaders3d::kGroundFragment};
  // With and without the sun: a night sky skips its per-pixel sun.
  Program skyProgram = plainProgram("sky", shaders3d::kSkyVertex, shaders3d::kSkyFragment, "#define SUN 1\n");
  Program sunlessSkyProgram = plainProgram("sky", shaders3d::kSkyVertex, shaders3d::kSkyFragment, "#define SUN 0\n");
  Program hiddenProgram = plainProgram("hidden", shaders3d::kHiddenVertex, shaders3d::kHiddenFragment);
  Program particleProgram =
      plainProgram("particle", shaders3d::kParticleVertex, shaders3d::kParticleFragment);
  std::array<ShapeGeometry, kShapeCount> shapes;
  Buffer casterBuffer{newBuffer()}, quadBuffer{newBuffer()}, particleBuffer{newBuffer()};
  VertexArray groundVao{newVertexArray()}, skyVao{newVertexArray()}, particleVao{newVertexArray()},
      hiddenVao{newVertexArray()};
  Buffer groundBuffer{newBuffer()}, skyBuffer{newBuffer()}, hiddenBuffer{newBuffer()};
  std::vector<Vec2> hiddenCorners;
  std::vector<Vec2> groundCorners;  // world x, z of the ground's triangles
  ShadowMap shadowMap;
  ShadowCasters casters;
  SortedMeshes casterGroups;
  RenderTarget target;
  int renderWidth = 0, renderHeight = 0;
  Stats stats;
  // The scene's shapes in the world, and the depths of those in view.
  std::vector<Box> shapeBoxes;
  std::vector<std::optional<DepthSpan>> shapesSeen;
  // Each part's shapes, drawn from a buffer of their own.
  std::array<SortedMeshes, kMaxViewParts> partMeshes;
  std::array<Buffer, kMaxViewParts> partBuffers{Buffer(newBuffer()), Buffer(newBuffer())};
  CustomMeshCache customMeshes;
  std::vector<GpuParticle> particles;
  std::vector<ViewPart> parts;
  std::vector<Box> receivers;

  Impl();
  void drawGroups(GLuint buffer, const std::vector<DrawGroup>& groups, bool setWinding);
  void seeShapes(const Scene3D& scene, const ViewVolume& camera);
  void sortPart(const Scene3D& scene, const Mat4& view, std::size_t part);
  void drawCasters(const std::vector<MeshInstance>& meshes, const std::vector<std::size_t>& custom,
                   const ShadowView& view);
  void drawShadows(const Scene3D& scene, const ShadowView& view);
  void useLitProgram(GLuint program, const Scene3D& scene, const Mat4& viewProjection,
                     const std::optional<ShadowView>& shadow, Vec2 fog);
  void drawGround(const Scene3D& scene, const Mat4& viewProjection,
                  const std::optional<ShadowView>& shadow, Vec2 fog, ViewPart part);
  // The parts of the view, nearest first, drawn with and without shadows.
  void splitView(const Scene3D& scene, const Mat4& view, const std::optional<ShadowView>& shadow);
  GLuint useLitPart(const Scene3D& scene, const Mat4& viewProjection, const std::optional<ShadowView>& shadow,
                    Vec2 fog, ViewPart part);
  // The solid meshes and the ground of parts[part].
  void drawSolids(const Scene3D& scene, const Mat4& viewProjection,
                  const std::optional<ShadowView>& shadow, Vec2 fog, std::size_t part);
  void drawSeeThrough(const Scene3D& scene, const Mat4& viewProjection,
                      const std::optional<ShadowView>& shadow, Vec2 fog, std::size_t part);
  // How deep in the view the lit things within the shadow map's square reach.
  float shadowedDepthOfReceivers(const Scene3D& scene, const Mat4& view, const ShadowView& shadow);
  void drawSky(const Scene3D& scene, float aspect);
  void drawParticles(const Scene3D& scene, const Mat4& viewProjection, Vec2 fog);
  // The nearest depth where the UI hides the view: every pixel of the scene fails the
  // depth test there, and costs no shading. One draw: a cleared rectangle each would cost
  // the driver a draw of its own.
  void hide(const std::vector<WindowArea>& areas, int width, int height);
};

Renderer3D::Impl::Impl() {
  for (int s = 0; s < kShapeCount; ++s) {
    ShapeMesh mesh = buildShapeMesh(static_cast<Shape>(s));
    ShapeGeometry& g = shapes[s];
    g.vao = VertexArray(newVertexArray());
    g.vertices = Buffer(newBuffer());
    g.indices = Buffer(newBuffer());
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(g.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ShapeVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), byteOffset(sizeof(Vec3)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    for (GLuint location = 2; location <= 7; ++location) {  // per instance, see drawGroups
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
  }

  const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  // The particles' last: the lines after the loop give them their per-particle attributes.
  for (auto [vao, buffer] : {std::pair{groundVao.get(), groundBuffer.get()}, std::pair{skyVao.get(), skyBuffer.get()},
                             std::pair{hiddenVao.get(), hiddenBuffer.get()}, std::pair{particleVao.get(), quadBuffer.get()}}) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  }
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.get());
  constexpr GLsizei stride = sizeof(GpuParticle);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(GpuParticle, position)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(GpuParticle, color)));
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(GpuParticle, glow)));
  for (GLuint location = 1; location <= 3; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
}

void Renderer3D::Impl::drawGroups(GLuint buffer, const std::vector<DrawGroup>& groups, bool setWinding) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (const DrawGroup& g : groups) {
    const ShapeGeometry& geometry = shapes[static_cast<int>(g.shape)];
    glBindVertexArray(geometry.vao.get());
    // GL 3.3 has no base instance: point the per-instance attributes at the group instead.
    const std::size_t base = static_cast<std::size_t>(g.first) * sizeof(GpuInstance);
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                            byteOffset(base + column * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                          byteOffset(base + offsetof(GpuInstance, color)));
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                          byteOffset(base + offsetof(GpuInstance, layer)));
    // Seen from outside, shape triangles wind clockwise on screen in our left-handed
    // world; a mirroring model matrix turns them round.
    if (setWinding) glFrontFace(g.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, geometry.indexCount, GL_UNSIGNED_SHORT, nullptr, g.count);
    ++stats.drawCalls;
  }
}

void Renderer3D::Impl::drawCasters(const std::vector<MeshInstance>& meshes,
                                   const std::vector<std::size_t>& custom, const ShadowView& view) {
  if (meshes.empty() && custom.empty()) return;
  setMat4(shadowMap.depthProgram(), "uLightViewProjection", view.lightViewProjection);
  const ViewVolume sun(view.lightViewProjection);
  if (!meshes.empty()) {
    sortMeshes(meshes, identity(), casterGroups,
               [&](std::size_t i) { return sun.seen(placed(kUnitShape, meshes[i].model)).has_value(); });
    glBindBuffer(GL_ARRAY_BUFFER, casterBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(casterGroups.instances.size() * sizeof(GpuInstance)),
                 casterGroups.instances.data(), GL_STREAM_DRAW);
    drawGroups(casterBuffer.get(), casterGroups.solid, false);
  }
  stats.drawCalls += customMeshes.draw(custom, sun);
}

void Renderer3D::Impl::drawShadows(const Scene3D& scene, const ShadowView& view) {
  casters.update(scene.meshes, scene.customMeshes);
  const bool courseKept = shadowMap.courseMapIsFor(view, casters.stillKey());
  if (!courseKept) {
    shadowMap.beginCourse(view, casters.stillKey());
    drawCasters(casters.still(), casters.stillCustom(), view);
  }
  // Moved by less than a quarter texel, the moving shapes' shadows are those in the map:
  // keep it, and spare the software rasteriser a pass over it (a pass of its own, each
  // one a wait for all its threads).
  if (courseKept && casters.movingWithin(view.texelSize * 0.25f)) return;
  // Meshes given triangle by triangle keep no bounds here: one that moves may reach anywhere.
  shadowMap.beginFrame(casters.movingCustom().empty() ? texelsCovered(view, casters.moving(), ShadowMap::kSize)
                                                      : ShadowMap::kWholeMap);
  drawCasters(casters.moving(), casters.movingCustom(), view);
  shadowMap.end();
  casters.markMovingDrawn();
}

void Renderer3D::Impl::useLitProgram(GLuint program, const Scene3D& scene, const Mat4& viewProjection,
                                     const std::optional<ShadowView>& shadow, Vec2 fog) {
  const Environment& env = scene.environment;
  glUseProgram(program);
  setMat4(program, "uViewProjection", viewProjection);
  setVec3(program, "uToLight", normalize(env.lightDirection) * -1.0f);
  setRgb(program, "uLightColor", env.light);
  setRgb(program, "uAmbient", env.ambient);
  setRgb(program, "uFogColor", env.skyHorizon);
  glUniform2f(uniform(program, "uFog"), fog.x, fog.y);
  setVec3(program, "uCameraPosition", scene.camera.position);
  if (shadow) {
    setMat4(program, "uShadowMatrix", shadow->worldToMap);
    glUniform1f(uniform(program, "uShadowNormalOffset"), shadow->texelSize * 1.5f);
    glUniform1f(uniform(program, "uShadowSlopeBias"), shadow->texelSize * shadow->depthPerMetre);
    glUniform1f(uniform(program, "uShadowTexel"), 1.0f / ShadowMap::kSize);
    glUniform1i(uniform(program, "uShadowMap"), 0);
  }
}

void Renderer3D::Impl::drawGround(const Scene3D& scene, const Mat4& viewProjection,
                                  const std::optional<ShadowView>& shadowOfView, Vec2 fog, ViewPart part) {
  const Environment& env = scene.environment;
  const Camera& cam = scene.camera;
  // The ground reaches the far plane all round the camera. Shadows fall on a part of it
  // only: that outline is drawn with the shadow lookups, the ground around it without. A
  // part of the view drawn without shadows draws all of it without.
  const std::optional<ShadowView>& shadow = part.shadowed ? shadowOfView : std::nullopt;
  const GroundSquare square{cam.position.x - cam.farPlane, cam.position.z - cam.farPlane,
                            cam.position.x + cam.farPlane, cam.position.z + cam.farPlane};
  std::vector<Vec2> shadowed;
  if (shadow) {
    // The filter's reach and the lookup's offset off the ground, along the sunlight.
    const Vec3 sun = normalize(env.lightDirection);
    const float slant = std::sqrt(sun.x * sun.x + sun.z * sun.z) / std::max(-sun.y, 0.05f);
    const float margin = shadow->texelSize * (4 + 2 * slant);
    // Shapes given triangle by triangle keep no outline: all the ground may be in their shadow.
    shadowed = scene.customMeshes.empty() ? groundShadowOutline(scene.meshes, sun, env.groundHeight, margin)
                                          : outlineOf(square);
    shadowed = intersect(intersect(shadowed, outlineOf(square)),
                         shadowMapFootprint(shadow->worldToMap, env.groundHeight, margin));
  }
  groundCorners.clear();
  tileAround(square, shadowed, groundCorners);
  const auto plainCorners = static_cast<GLsizei>(groundCorners.size());
  tileInside(shadowed, groundCorners);
  glBindBuffer(GL_ARRAY_BUFFER, groundBuffer.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(groundCorners.size() * sizeof(Vec2)), groundCorners.data(),
               GL_STREAM_DRAW);

  // Pushed back a little so course pieces lying on the ground win the depth test.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 4.0f + part.push);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(groundVao.get());
  auto drawPart = [&](const std::optional<ShadowView>& partShadow, GLint first, GLsizei count) {
    if (count == 0) return;
    GLuint p = groundProgram.get(partShadow.has_value());
    useLitProgram(p, scene, viewProjection, partShadow, fog);
    glUniform2f(uniform(p, "uDepthClip"), part.clip.x, part.clip.y);
    glUniform1f(uniform(p, "uGroundHeight"), env.groundHeight);
    // Flat ground is lit the same everywhere: work its two colours out once, here.
    Vec3 inShade = times(env.ground, env.ambient);
    float sun = std::max(-normalize(env.lightDirection).y, 0.0f);
    setVec3(p, "uGroundShaded", inShade);
    setVec3(p, "uGroundLit", inShade + times(env.ground, env.light) * sun);
    glUniform1f(uniform(p, "uTile"), env.groundTile);
    glDrawArrays(GL_TRIANGLES, first, count);
    ++stats.drawCalls;
  };
  drawPart(std::nullopt, 0, plainCorners);
  drawPart(shadow, plainCorners, static_cast<GLsizei>(groundCorners.size()) - plainCorners);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer3D::Impl::splitView(const Scene3D& scene, const Mat4& view, const std::optional<ShadowView>& shadow) {
  // Looking a shadow up is most of a pixel's cost on software GL, and only what lies within
  // the mapped square can be in shadow: what is deeper in the view is drawn with the plain
  // program. The two parts overlap by a metre (no seam can open between them), where the
  // deep part is pushed back so that the near part's pixels stay as they are. Each part
  // draws its see-through shapes with its own program too, so that a film lying on a road
  // (water) has the road's depth to the last bit.
  constexpr float kOverlap = 1;  // metres
  constexpr float kDeepPush = 8;  // depth steps: more than the rounding of a clipped triangle
  parts.clear();
  const float shadowedUpTo = shadow ? shadowedDepthOfReceivers(scene, view, *shadow) : 0;
  if (shadowedUpTo <= scene.camera.nearPlane) {
    parts.push_back({false, {0, 1}, 0, {}});
  } else if (shadowedUpTo + kOverlap >= scene.camera.farPlane) {
    parts.push_back({true, {0, 1}, 0, {}});
  } else {
    const float inf = std::numeric_limits<float>::infinity();
    parts.push_back({true, {-1, shadowedUpTo + kOverlap}, 0, {-inf, shadowedUpTo + kOverlap}});
    parts.push_back({false, {1, -shadowedUpTo}, kDeepPush, {shadowedUpTo, inf}});
  }
}

GLuint Renderer3D::Impl::useLitPart(const Scene3D& scene, const Mat4& viewProjection,
                                    const std::optional<ShadowView>& shadow, Vec2 fog, ViewPart part) {
  const GLuint program = meshProgram.get(part.shadowed);
  useLitProgram(program, scene, viewProjection, part.shadowed ? shadow : std::nullopt, fog);
  glUniform2f(uniform(program, "uDepthClip"), part.clip.x, part.clip.y);
  glEnable(GL_CULL_FACE);
  if (part.push > 0) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0, part.push);
  }
  return program;
}

void Renderer3D::Impl::seeShapes(const Scene3D& scene, const ViewVolume& camera) {
  shapeBoxes.clear();
  shapesSeen.clear();
  for (const MeshInstance& m : scene.meshes) {
    shapeBoxes.push_back(placed(kUnitShape, m.model));
    shapesSeen.push_back(m.color.a > 0 ? camera.seen(shapeBoxes.back()) : std::nullopt);
  }
}

void Renderer3D::Impl::sortPart(const Scene3D& scene, const Mat4& view, std::size_t part) {
  const DepthSpan& depths = parts[part].depths;
  SortedMeshes& sorted = partMeshes[part];
  sortMeshes(scene.meshes, view, sorted,
             [&](std::size_t i) { return shapesSeen[i] && shapesSeen[i]->overlaps(depths); });
  glBindBuffer(GL_ARRAY_BUFFER, partBuffers[part].get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted.instances.size() * sizeof(GpuInstance)),
               sorted.instances.data(), GL_STREAM_DRAW);
}

void Renderer3D::Impl::drawSolids(const Scene3D& scene, const Mat4& viewProjection,
                                  const std::optional<ShadowView>& shadow, Vec2 fog, std::size_t part) {
  useLitPart(scene, viewProjection, shadow, fog, parts[part]);
  drawGroups(partBuffers[part].get(), partMeshes[part].solid, true);
  stats.drawCalls += customMeshes.draw(true, parts[part].depths);
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (scene.environment.showGround) drawGround(scene, viewProjection, shadow, fog, parts[part]);
}

void Renderer3D::Impl::drawSeeThrough(const Scene3D& scene, const Mat4& viewProjection,
                                      const std::optional<ShadowView>& shadow, Vec2 fog, std::size_t part) {
  if (partMeshes[part].seeThrough.empty()) return;
  useLitPart(scene, viewProjection, shadow, fog, parts[part]);
  drawGroups(partBuffers[part].get(), partMeshes[part].seeThrough, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

float Renderer3D::Impl::shadowedDepthOfReceivers(const Scene3D& scene, const Mat4& view, const ShadowView& shadow) {
  const Environment& env = scene.environment;
  float deepest = env.showGround ? shadowedDepth(shadow, view, env.groundHeight, env.groundHeight) : 0;
  receivers.clear();
  for (std::size_t i = 0; i < shapeBoxes.size(); ++i)
    if (shapesSeen[i]) receivers.push_back(shapeBoxes[i]);
  customMeshes.appendSeenBounds(receivers);
  for (const Box& box : receivers)
    if (auto depth = shadowedDepth(shadow, view, box)) deepest = std::max(deepest, *depth);
  return deepest;
}

void Renderer3D::Impl::drawSky(const Scene3D& scene, float aspect) {
  const Environment& env = scene.environment;
  const Camera& cam = scene.camera;
  // The ground is drawn a far plane's depth round the camera; a little less for its reach
  // keeps the last row of pixels before the far plane covered too.
  const std::vector<Vec2> outline =
      skyOutline(cam, aspect, env.groundHeight, env.showGround ? cam.farPlane * 0.98f : 0);
  if (outline.empty()) return;
  const auto [forward, right, up] = viewRays(cam, aspect);
  const Vec3 toLight = normalize(env.lightDirection) * -1.0f;
  // The sun's glow is under half a colour step 30 degrees from it: with the sun that far
  // outside the view (the showroom looks away from it), the sky is drawn without it.
  constexpr float kGlowReach = 30 * std::numbers::pi_v<float> / 180;
  const float viewToSun = std::acos(std::clamp(dot(forward, toLight), -1.0f, 1.0f));
  const float halfDiagonal = std::atan(std::sqrt(dot(right, right) + dot(up, up)));
  const bool sunShows = env.showSun && viewToSun - halfDiagonal < kGlowReach;
  GLuint p = sunShows ? skyProgram.get() : sunlessSkyProgram.get();
  glUseProgram(p);
  setVec3(p, "uRight", right);
  setVec3(p, "uUp", up);
  setVec3(p, "uForward", forward);
  setRgb(p, "uSkyTop", env.skyTop);
  setRgb(p, "uSkyHorizon", env.skyHorizon);
  setVec3(p, "uToLight", toLight);
  setRgb(p, "uSunColor", env.light);
  glBindBuffer(GL_ARRAY_BUFFER, skyBuffer.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(outline.size() * sizeof(Vec2)), outline.data(), GL_STREAM_DRAW);
  glBindVertexArray(skyVao.get());
  glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(outline.size()));
  ++stats.drawCalls;
}

void Renderer3D::Impl::drawParticles(const Scene3D& scene, const Mat4& viewProjection, Vec2 fog) {
  const Camera& cam = scene.camera;
  GLuint p = particleProgram.get();
  glUseProgram(p);
  setMat4(p, "uViewProjection", viewProjection);
  setVec3(p, "uCameraRight", rotate(cam.rotation, {1, 0, 0}));
  setVec3(p, "uCameraUp", rotate(cam.rotation, {0, 1, 0}));
  setVec3(p, "uCameraPosition", cam.position);
  setRgb(p, "uFogColor", scene.environment.skyHorizon);
  glUniform2f(uniform(p, "uFog"), fog.x, fog.y);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(GpuParticle)),
               particles.data(), GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao.get());
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
  ++stats.drawCalls;
}

void Renderer3D::Impl::hide(const std::vector<WindowArea>& areas, int width, int height) {
  hiddenCorners.clear();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  for (const WindowArea& a : areas) {
    // Edges on pixel borders: the pixels inside are covered exactly.
    const float x0 = 2 * static_cast<float>(a.x) / w - 1, x1 = 2 * static_cast<float>(a.x + a.width) / w - 1;
    const float y0 = 1 - 2 * static_cast<float>(a.y + a.height) / h, y1 = 1 - 2 * static_cast<float>(a.y) / h;
    hiddenCorners.insert(hiddenCorners.end(), {{x0, y0}, {x1, y0}, {x0, y1}, {x0, y1}, {x1, y0}, {x1, y1}});
  }
  glBindBuffer(GL_ARRAY_BUFFER, hiddenBuffer.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(hiddenCorners.size() * sizeof(Vec2)), hiddenCorners.data(),
               GL_STREAM_DRAW);
  glUseProgram(hiddenProgram.get());
  glBindVertexArray(hiddenVao.get());
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(hiddenCorners.size()));
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ++stats.drawCalls;
}

Renderer3D::Renderer3D() : impl_(std::make_unique<Impl>()) {}
Renderer3D::~Renderer3D() = default;

void Renderer3D::setRenderResolution(int width, int height) {
  bool valid = width > 0 && height > 0;
  impl_->renderWidth = valid ? width : 0;
  impl_->renderHeight = valid ? height : 0;
}

std::pair<int, int> Renderer3D::renderResolution() const {
  return {impl_->renderWidth, impl_->renderHeight};
}

void Renderer3D::forgetMesh(std::uint64_t id) { impl_->customMeshes.forget(id); }

const Renderer3D::Stats& Renderer3D::lastFrame() const { return impl_->stats; }

Mat4 Renderer3D::viewProjection(const Camera& camera, float aspect) {
  return multiply(perspective(camera.fovYDegrees, aspect, camera.nearPlane, camera.farPlane),
                  viewMatrix(camera.position, camera.rotation));
}

void Renderer3D::render(const Scene3D& scene, int windowWidth, int windowHeight) {
  Impl& d = *impl_;
  d.stats = {};
  if (windowWidth <= 0 || windowHeight <= 0) return;
  const Camera& cam = scene.camera;
  const Environment& env = scene.environment;
  const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
  const Mat4 view = viewMatrix(cam.position, cam.rotation);
  const Mat4 viewProj = viewProjection(cam, aspect);
  const float fogEnd = std::min(env.fogEnd, cam.farPlane * 0.95f);
  const Vec2 fog{std::min(env.fogStart, fogEnd - 1.0f), fogEnd};

  const ViewVolume camera(viewProj);
  d.seeShapes(scene, camera);
  d.customMeshes.prepare(scene.customMeshes);
  d.customMeshes.see(camera);
  sortParticles(scene.particles, view, d.particles);
  d.stats.meshes = static_cast<int>(std::ranges::count_if(d.shapesSeen, [](const auto& s) { return s.has_value(); }) +
                                    scene.customMeshes.size());
  d.stats.particles = static_cast<int>(d.particles.size());

  // Shapes out of view still cast shadows into it.
  const bool anySolid = !scene.customMeshes.empty() ||
                        std::ranges::any_of(scene.meshes, [](const MeshInstance& m) { return m.color.a >= 0.999f; });
  std::optional<ShadowView> shadow;
  if (anySolid) shadow = shadowViewFor(cam, env, ShadowMap::kSize);
  if (shadow) d.drawShadows(scene, *shadow);

  const bool scaled = d.renderWidth > 0 &&
                      (d.renderWidth != windowWidth || d.renderHeight != windowHeight);
  const int width = scaled ? d.renderWidth : windowWidth;
  const int height = scaled ? d.renderHeight : windowHeight;
  if (scaled) d.target.bind(width, height);
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!scaled && !scene.hiddenByUi.empty()) d.hide(scene.hiddenByUi, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d.shadowMap.texture());

  d.splitView(scene, view, shadow);
  for (std::size_t part = 0; part < d.parts.size(); ++part) d.sortPart(scene, view, part);
  if (d.parts.size() > 1) glEnable(GL_CLIP_DISTANCE0);
  for (std::size_t part = 0; part < d.parts.size(); ++part) {
    d.drawSolids(scene, viewProj, shadow, fog, part);
    // The rasteriser's threads shade this part while the next one is binned. A hand-over
    // costs every thread a wake-up: only a course's road meshes leave the next part enough
    // to bin to hide it (the showroom's would not), and none comes after the last part.
    if (part + 1 < d.parts.size() && !scene.customMeshes.empty()) glFlush();
  }
  // The sky goes last, at the far plane: it shades only the pixels nothing else covered.
  glDepthMask(GL_FALSE);
  d.drawSky(scene, aspect);

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha
  // Back to front, the deep part first.
  for (std::size_t part = d.parts.size(); part-- > 0;) d.drawSeeThrough(scene, viewProj, shadow, fog, part);
  glDisable(GL_CLIP_DISTANCE0);
  if (!d.particles.empty()) d.drawParticles(scene, viewProj, fog);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  if (scaled) d.target.blitToWindow(windowWidth, windowHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
}

}  // namespace engine::gl
