#include "platform/render/gl/Renderer3D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>
#include <cstdlib>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Shaders3D.h"
#include "platform/render/gl/ShapeMeshes.h"

namespace engine::gl {

namespace {

constexpr int kShadowMapSize = 1024;

struct GpuInstance {
  Mat4 model;
  Color color;
};
static_assert(sizeof(GpuInstance) == 20 * sizeof(float));

struct GpuParticle {
  Vec3 position;
  float size;
  Color color;
  float glow;
};
static_assert(sizeof(GpuParticle) == 9 * sizeof(float));

// A run of instances drawn with one call: same shape, same handedness.
struct DrawGroup {
  Shape shape;
  bool mirrored;
  int first;
  int count;
};

struct ShapeGeometry {
  VertexArray vao;
  Buffer vertices;
  Buffer indices;
  GLsizei indexCount = 0;
};

GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }
void setVec3(GLuint program, const char* name, Vec3 v) { glUniform3f(uniform(program, name), v.x, v.y, v.z); }
void setRgb(GLuint program, const char* name, Color c) { glUniform3f(uniform(program, name), c.r, c.g, c.b); }
void setMat4(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(uniform(program, name), 1, GL_FALSE, m.data());
}

// Everything the lit passes share for one frame.
struct FrameLighting {
  Vec3 toLight;
  bool shadows = false;
  Mat4 shadowMatrix = identity();
  float shadowNormalOffset = 0;
  Vec2 fog;
};

// A lit pass in its two variants: with the shadow-map lookup and without.
struct LitProgram {
  Program withShadows, withoutShadows;
  LitProgram(std::string_view name, const char* vertex, const char* fragment)
      : withShadows(build(name, vertex, fragment, true)),
        withoutShadows(build(name, vertex, fragment, false)) {}
  GLuint get(bool shadows) const { return shadows ? withShadows.get() : withoutShadows.get(); }
  static GLuint build(std::string_view name, const char* vertex, const char* fragment, bool shadows) {
    std::string header = std::string("#version 330 core\n#define SHADOWS ") + (shadows ? "1" : "0") + "\n";
    return buildProgram(name, header + vertex, header + fragment);
  }
};

Program plainProgram(std::string_view name, const char* vertex, const char* fragment) {
  return Program(LitProgram::build(name, vertex, fragment, false));
}

}  // namespace

struct Renderer3D::Impl {
  LitProgram meshProgram, groundProgram;
  Program shadowProgram, skyProgram, particleProgram;
  std::array<ShapeGeometry, kShapeCount> shapes;
  Buffer instanceBuffer;
  VertexArray groundVao, skyVao, particleVao;
  Buffer quadBuffer, particleBuffer;
  Framebuffer shadowFramebuffer;
  Texture shadowMap;
  Framebuffer targetFramebuffer;
  Renderbuffer targetColor, targetDepth;
  int targetWidth = 0, targetHeight = 0;
  int requestedWidth = 0, requestedHeight = 0;
  Stats stats;

  std::vector<GpuInstance> instances;
  std::vector<DrawGroup> solidGroups, seeThroughGroups;
  std::vector<GpuParticle> particles;

  Impl();
  void prepareInstances(const Scene3D& scene, const Mat4& view);
  void prepareParticles(const Scene3D& scene, const Mat4& view);
  FrameLighting drawShadowMap(const Scene3D& scene);
  void drawGroups(const std::vector<DrawGroup>& groups, bool flipWinding);
  void bindTarget(int windowWidth, int windowHeight, int& width, int& height);
  void setLighting(GLuint program, const Scene3D& scene, const FrameLighting& lighting);
};

Renderer3D::Impl::Impl()
    : meshProgram("mesh", shaders3d::kMeshVertex, shaders3d::kMeshFragment),
      groundProgram("ground", shaders3d::kGroundVertex, shaders3d::kGroundFragment),
      shadowProgram(plainProgram("shadow", shaders3d::kShadowVertex, shaders3d::kShadowFragment)),
      skyProgram(plainProgram("sky", shaders3d::kSkyVertex, shaders3d::kSkyFragment)),
      particleProgram(
          plainProgram("particle", shaders3d::kParticleVertex, shaders3d::kParticleFragment)),
      instanceBuffer(newBuffer()),
      groundVao(newVertexArray()),
      skyVao(newVertexArray()),
      particleVao(newVertexArray()),
      quadBuffer(newBuffer()),
      particleBuffer(newBuffer()) {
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
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                          reinterpret_cast<void*>(sizeof(Vec3)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    for (GLuint loc = 2; loc <= 6; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  }

  const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  for (GLuint vao : {groundVao.get(), particleVao.get()}) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  }
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.get());
  const GLsizei stride = sizeof(GpuParticle);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  for (GLuint loc = 1; loc <= 3; ++loc) glVertexAttribDivisor(loc, 1);
  glBindVertexArray(0);

  shadowMap = Texture(newTexture());
  glBindTexture(GL_TEXTURE_2D, shadowMap.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  shadowFramebuffer = Framebuffer(fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.get(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer3D::Impl::prepareInstances(const Scene3D& scene, const Mat4& view) {
  struct Item {
    const MeshInstance* mesh;
    float depth;
    bool mirrored;
  };
  std::vector<Item> solid, seeThrough;
  solid.reserve(scene.meshes.size());
  for (const MeshInstance& m : scene.meshes) {
    if (m.color.a <= 0) continue;
    Item item{&m, transformPoint(view, {m.model[12], m.model[13], m.model[14]}).z,
              determinant3x3(m.model) < 0};
    (m.color.a < 0.999f ? seeThrough : solid).push_back(item);
  }
  // Solid shapes front to back so hidden pixels fail the depth test before shading;
  // see-through ones back to front so they blend over what is behind them.
  std::sort(solid.begin(), solid.end(), [](const Item& a, const Item& b) {
    if (a.mesh->shape != b.mesh->shape) return a.mesh->shape < b.mesh->shape;
    if (a.mirrored != b.mirrored) return b.mirrored;
    return a.depth < b.depth;
  });
  std::sort(seeThrough.begin(), seeThrough.end(),
            [](const Item& a, const Item& b) { return a.depth > b.depth; });

  instances.clear();
  auto collect = [&](const std::vector<Item>& items, std::vector<DrawGroup>& groups) {
    groups.clear();
    for (const Item& item : items) {
      if (groups.empty() || groups.back().shape != item.mesh->shape ||
          groups.back().mirrored != item.mirrored)
        groups.push_back({item.mesh->shape, item.mirrored, static_cast<int>(instances.size()), 0});
      ++groups.back().count;
      Color c = item.mesh->color;
      instances.push_back({item.mesh->model, {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f),
                                              std::clamp(c.b, 0.f, 1.f), std::min(c.a, 1.f)}});
    }
  };
  collect(solid, solidGroups);
  collect(seeThrough, seeThroughGroups);

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.get());
  auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(GpuInstance));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  stats.meshes = static_cast<int>(instances.size());
}

void Renderer3D::Impl::prepareParticles(const Scene3D& scene, const Mat4& view) {
  particles.clear();
  for (const Particle& p : scene.particles)
    if (p.size > 0 && p.color.a > 0)
      particles.push_back({p.position, p.size, p.color, std::clamp(p.glow, 0.f, 1.f)});
  std::sort(particles.begin(), particles.end(), [&](const GpuParticle& a, const GpuParticle& b) {
    return transformPoint(view, a.position).z > transformPoint(view, b.position).z;
  });
  stats.particles = static_cast<int>(particles.size());
}

void Renderer3D::Impl::drawGroups(const std::vector<DrawGroup>& groups, bool flipWinding) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.get());
  for (const DrawGroup& g : groups) {
    const ShapeGeometry& geometry = shapes[static_cast<int>(g.shape)];
    glBindVertexArray(geometry.vao.get());
    const auto base = static_cast<std::size_t>(g.first) * sizeof(GpuInstance);
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                            reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                          reinterpret_cast<void*>(base + offsetof(GpuInstance, color)));
    // Shape triangles wind clockwise on screen when seen from outside (left-handed world);
    // a mirrored model matrix turns that round.
    if (flipWinding) glFrontFace(g.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, geometry.indexCount, GL_UNSIGNED_SHORT, nullptr, g.count);
    ++stats.drawCalls;
  }
}

FrameLighting Renderer3D::Impl::drawShadowMap(const Scene3D& scene) {
  const Environment& env = scene.environment;
  const Camera& cam = scene.camera;
  FrameLighting lighting;
  Vec3 travel = normalize(env.lightDirection);
  if (length(travel) == 0) travel = {0, -1, 0};
  lighting.toLight = travel * -1.0f;
  float fogEnd = std::min(env.fogEnd, cam.farPlane * 0.95f);
  lighting.fog = {std::min(env.fogStart, fogEnd - 1.0f), fogEnd};
  if (!env.shadows || env.shadowDistance <= 0 || solidGroups.empty() || travel.y > -0.05f)
    return lighting;

  // The shadowed area: a square in the light's view around the ground ahead of the camera.
  Vec3 forward = rotate(cam.rotation, {0, 0, 1});
  Vec3 flat = normalize(Vec3{forward.x, 0, forward.z});
  float radius = env.shadowDistance * 0.65f;
  Vec3 centre = cam.position + flat * (env.shadowDistance * 0.35f);
  Vec3 worldUp = std::fabs(travel.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 right = normalize(cross(worldUp, travel));
  Vec3 up = cross(travel, right);
  // Snap the area to whole shadow-map texels so shadow edges do not crawl as it moves.
  float texel = 2 * radius / kShadowMapSize;
  float along = dot(centre, right), above = dot(centre, up);
  centre = centre + right * (std::round(along / texel) * texel - along) +
           up * (std::round(above / texel) * texel - above);
  constexpr float kDepthRange = 400;
  Vec3 eye = centre - travel * (kDepthRange * 0.5f);
  Mat4 lightView = {right.x, up.x, travel.x, 0, right.y, up.y, travel.y, 0,
                    right.z, up.z, travel.z, 0, -dot(right, eye), -dot(up, eye), -dot(travel, eye), 1};
  Mat4 ortho = identity();
  ortho[0] = 1 / radius;
  ortho[5] = 1 / radius;
  ortho[10] = 2 / kDepthRange;
  ortho[14] = -1;
  Mat4 lightViewProjection = multiply(ortho, lightView);
  Mat4 toTexture = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
  lighting.shadowMatrix = multiply(toTexture, lightViewProjection);
  lighting.shadowNormalOffset = texel * 1.5f;
  lighting.shadows = true;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.get());
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // both sides cast: thin or open shapes still throw a shadow
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(shadowProgram.get());
  setMat4(shadowProgram.get(), "uLightViewProjection", lightViewProjection);
  drawGroups(solidGroups, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return lighting;
}

void Renderer3D::Impl::setLighting(GLuint program, const Scene3D& scene, const FrameLighting& l) {
  const Environment& env = scene.environment;
  glUseProgram(program);
  setVec3(program, "uToLight", l.toLight);
  setRgb(program, "uLightColor", env.light);
  setRgb(program, "uAmbient", env.ambient);
  setRgb(program, "uFogColor", env.skyHorizon);
  glUniform2f(uniform(program, "uFog"), l.fog.x, l.fog.y);
  setVec3(program, "uCameraPosition", scene.camera.position);
  if (l.shadows) {
    setMat4(program, "uShadowMatrix", l.shadowMatrix);
    glUniform1f(uniform(program, "uShadowNormalOffset"), l.shadowNormalOffset);
    glUniform1i(uniform(program, "uShadowMap"), 0);
  }
}

void Renderer3D::Impl::bindTarget(int windowWidth, int windowHeight, int& width, int& height) {
  bool offscreen = requestedWidth > 0 && requestedHeight > 0 &&
                   (requestedWidth != windowWidth || requestedHeight != windowHeight);
  if (!offscreen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = windowWidth;
    height = windowHeight;
    return;
  }
  if (targetWidth != requestedWidth || targetHeight != requestedHeight) {
    if (!targetFramebuffer.get()) {
      GLuint names[2];
      GLuint fbo = 0;
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(2, names);
      targetFramebuffer = Framebuffer(fbo);
      targetColor = Renderbuffer(names[0]);
      targetDepth = Renderbuffer(names[1]);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, requestedWidth, requestedHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, requestedWidth, requestedHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth.get());
    targetWidth = requestedWidth;
    targetHeight = requestedHeight;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer.get());
  width = targetWidth;
  height = targetHeight;
}

Renderer3D::Renderer3D() : impl_(std::make_unique<Impl>()) {}
Renderer3D::~Renderer3D() = default;

void Renderer3D::setRenderResolution(int width, int height) {
  impl_->requestedWidth = std::max(width, 0);
  impl_->requestedHeight = std::max(height, 0);
}

std::pair<int, int> Renderer3D::renderResolution() const {
  return {impl_->requestedWidth, impl_->requestedHeight};
}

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

  d.prepareInstances(scene, view);
  d.prepareParticles(scene, view);
  FrameLighting lighting = d.drawShadowMap(scene);

  int width = 0, height = 0;
  d.bindTarget(windowWidth, windowHeight, width, height);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d.shadowMap.get());

  const GLuint meshProgram = d.meshProgram.get(lighting.shadows);
  d.setLighting(meshProgram, scene, lighting);
  setMat4(meshProgram, "uViewProjection", viewProj);
  d.drawGroups(d.solidGroups, true);

  if (env.showGround) {
    // Pushed back a little so course pieces lying on the ground win the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 4.0f);
    glDisable(GL_CULL_FACE);
    GLuint p = d.groundProgram.get(lighting.shadows);
    d.setLighting(p, scene, lighting);
    setMat4(p, "uViewProjection", viewProj);
    glUniform4f(uniform(p, "uGround"), cam.position.x, env.groundHeight, cam.position.z, cam.farPlane);
    // Flat ground: its lighting is the same everywhere, so work it out once here.
    const Color& g = env.ground;
    Vec3 shaded{g.r * env.ambient.r, g.g * env.ambient.g, g.b * env.ambient.b};
    float sun = std::max(lighting.toLight.y, 0.0f);
    setVec3(p, "uGroundShaded", shaded);
    setVec3(p, "uGroundLit", shaded + Vec3{g.r * env.light.r, g.g * env.light.g, g.b * env.light.b} * sun);
    glUniform1f(uniform(p, "uTile"), env.groundTile);
    glBindVertexArray(d.groundVao.get());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++d.stats.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  if (!getenv("NOSKY")) {
    // Sky last, at the far plane: it shades only the pixels nothing else covered.
    GLuint p = d.skyProgram.get();
    glUseProgram(p);
    float tanY = std::tan(cam.fovYDegrees * std::numbers::pi_v<float> / 360.0f);
    setVec3(p, "uRight", rotate(cam.rotation, {tanY * aspect, 0, 0}));
    setVec3(p, "uUp", rotate(cam.rotation, {0, tanY, 0}));
    setVec3(p, "uForward", rotate(cam.rotation, {0, 0, 1}));
    setRgb(p, "uSkyTop", env.skyTop);
    setRgb(p, "uSkyHorizon", env.skyHorizon);
    setVec3(p, "uToLight", lighting.toLight);
    setRgb(p, "uSunColor", env.showSun ? env.light : Color{0, 0, 0});
    glDepthMask(GL_FALSE);
    glBindVertexArray(d.skyVao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++d.stats.drawCalls;
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha
  if (!d.seeThroughGroups.empty()) {
    glEnable(GL_CULL_FACE);
    d.setLighting(meshProgram, scene, lighting);
    setMat4(meshProgram, "uViewProjection", viewProj);
    d.drawGroups(d.seeThroughGroups, true);
  }

  if (!d.particles.empty()) {
    glDisable(GL_CULL_FACE);
    GLuint p = d.particleProgram.get();
    glUseProgram(p);
    setMat4(p, "uViewProjection", viewProj);
    setVec3(p, "uCameraRight", rotate(cam.rotation, {1, 0, 0}));
    setVec3(p, "uCameraUp", rotate(cam.rotation, {0, 1, 0}));
    setVec3(p, "uCameraPosition", cam.position);
    setRgb(p, "uFogColor", env.skyHorizon);
    glUniform2f(uniform(p, "uFog"), lighting.fog.x, lighting.fog.y);
    glBindBuffer(GL_ARRAY_BUFFER, d.particleBuffer.get());
    auto bytes = static_cast<GLsizeiptr>(d.particles.size() * sizeof(GpuParticle));
    glBufferData(GL_ARRAY_BUFFER, bytes, d.particles.data(), GL_STREAM_DRAW);
    glBindVertexArray(d.particleVao.get());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(d.particles.size()));
    ++d.stats.drawCalls;
  }

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  if (width != windowWidth || height != windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.targetFramebuffer.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
}

}  // namespace engine::gl
