#include "platform/render/gl/CustomMeshes.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/gl/DrawList3D.h"

namespace engine::gl {

namespace {
constexpr std::uint64_t kForgetAfterFrames = 300;

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

Box widened(const Box& box, Vec3 p) {
  return {{std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z)},
          {std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z)}};
}
}  // namespace

Box placed(const Box& local, const Mat4& model) {
  const Vec3 first = transformPoint(model, local.corner(0));
  Box world{first, first};
  for (int i = 1; i < 8; ++i) world = widened(world, transformPoint(model, local.corner(i)));
  return world;
}

void CustomMeshCache::forget(std::uint64_t id) {
  if (geometry_.erase(id) > 0) draws_.clear();  // they may point at it
}

void CustomMeshCache::prepare(const std::vector<CustomMeshInstance>& instances) {
  ++frame_;
  draws_.clear();
  if (!instances_.get()) instances_ = Buffer(newBuffer());
  std::vector<GpuInstance> data;
  data.reserve(instances.size());
  for (const CustomMeshInstance& instance : instances) {
    const MeshView& m = instance.mesh;
    auto [it, added] = geometry_.try_emplace(m.id);
    Geometry& g = it->second;
    if (added) {
      g.vao = VertexArray(newVertexArray());
      g.vertices = Buffer(newBuffer());
      g.indices = Buffer(newBuffer());
      g.indexCount = static_cast<int>(m.indexCount);
      std::vector<float> interleaved;
      interleaved.reserve(m.vertexCount * 6);
      g.bounds.low = g.bounds.high = m.vertexCount ? m.positions[0] : Vec3{};
      for (std::size_t i = 0; i < m.vertexCount; ++i) {
        const Vec3 p = m.positions[i], n = m.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        g.bounds = widened(g.bounds, p);
      }
      glBindVertexArray(g.vao.get());
      glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                   GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), byteOffset(3 * sizeof(float)));
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indexCount * sizeof(std::uint32_t)), m.indices,
                   GL_STATIC_DRAW);
      for (GLuint location = 2; location <= 7; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
      }
      glBindVertexArray(0);
    }
    g.lastUsed = frame_;
    const Color c = instance.color;
    data.push_back({instance.model, {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1}, 0});
    draws_.push_back({&g, determinant3x3(instance.model) < 0, instance.model});
  }
  std::erase_if(geometry_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > kForgetAfterFrames; });
  glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuInstance)), data.data(), GL_STREAM_DRAW);
}

void CustomMeshCache::drawOne(std::size_t i, bool setWinding) const {
  const Draw& d = draws_[i];
  glBindVertexArray(d.geometry->vao.get());
  const std::size_t base = i * sizeof(GpuInstance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance), byteOffset(base + column * 4 * sizeof(float)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance), byteOffset(base + offsetof(GpuInstance, color)));
  glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(GpuInstance), byteOffset(base + offsetof(GpuInstance, layer)));
  if (setWinding) glFrontFace(d.mirrored ? GL_CCW : GL_CW);
  glDrawElementsInstanced(GL_TRIANGLES, d.geometry->indexCount, GL_UNSIGNED_INT, nullptr, 1);
}

void CustomMeshCache::appendBounds(std::vector<Box>& out) const {
  for (const Draw& d : draws_) out.push_back(placed(d.geometry->bounds, d.model));
}

int CustomMeshCache::draw(bool setWinding) const {
  glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
  for (std::size_t i = 0; i < draws_.size(); ++i) drawOne(i, setWinding);
  return static_cast<int>(draws_.size());
}

int CustomMeshCache::draw(const std::vector<std::size_t>& which) const {
  glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
  for (std::size_t i : which) drawOne(i, false);
  return static_cast<int>(which.size());
}

}  // namespace engine::gl
