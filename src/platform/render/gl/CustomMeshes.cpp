/*
 * Keeps custom meshes on the GPU and draws just the stretches of them that are in view. prepare()
 * starts a frame: it uploads geometry for ids it hasn't got, then fills draws_ (one entry per
 * instance) and placed_ (their pieces' world boxes). see() marks the pieces the camera sees, which
 * appendSeenBounds() and the draw() taking a DepthSpan rely on. The draw() taking a volume tests
 * the boxes itself and needs only prepare() before it. Both draws go through drawPieces().
 */
#include "platform/render/gl/CustomMeshes.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/gl/DrawList3D.h"

namespace engine::gl {

namespace {
// Counted in prepare() calls: an entry last used in frame 10 survives frame 310 and goes in frame
// 311.
constexpr std::uint64_t kForgetAfterFrames = 300;

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

float largestSide(const Box& box) {
  return std::max({box.high.x - box.low.x, box.high.y - box.low.y, box.high.z - box.low.z});
}
}  // namespace

std::vector<CustomMeshCache::Piece> CustomMeshCache::cutIntoPieces(const MeshView& m) {
  // The mesh's own triangle order is kept (the pieces are runs of it): a road is built
  // along its path, so a run is a stretch of road, and the pixels drawn stay the same.
  std::vector<Piece> pieces;
  for (std::size_t first = 0; first + 3 <= m.indexCount; first += 3) {
    Box triangle{m.positions[m.indices[first]], m.positions[m.indices[first]]};
    for (std::size_t k = 1; k < 3; ++k) triangle = widened(triangle, m.positions[m.indices[first + k]]);
    if (!pieces.empty()) {
      Piece& last = pieces.back();
      const Box grown = widened(widened(last.bounds, triangle.low), triangle.high);
      // The count is tested before the triangle is added, so a piece tops out at kPieceTriangles.
      // A single triangle larger than kPieceSize still gets a piece of its own, because the size
      // limit applies only to growth.
      if (last.indexCount < 3 * kPieceTriangles && largestSide(grown) <= kPieceSize) {
        last.bounds = grown;
        last.indexCount += 3;
        continue;
      }
    }
    pieces.push_back({first, 3, triangle});
  }
  return pieces;
}

void CustomMeshCache::forget(std::uint64_t id) {
  if (geometry_.erase(id) > 0) {  // the prepared draws may point at it
    draws_.clear();
    placed_.clear();
  }
}

void CustomMeshCache::prepare(const std::vector<CustomMeshInstance>& instances) {
  ++frame_;
  draws_.clear();
  placed_.clear();
  if (!instances_.get()) instances_ = Buffer(newBuffer());
  std::vector<GpuInstance> data;
  data.reserve(instances.size());
  for (const CustomMeshInstance& instance : instances) {
    const MeshView& m = instance.mesh;
    auto [it, added] = geometry_.try_emplace(m.id);
    Geometry& g = it->second;
    // Geometry is read once per id: a mesh whose points change under the same id keeps its old
    // shape until forget() is called or the entry ages out.
    if (added) {
      g.vao = VertexArray(newVertexArray());
      g.vertices = Buffer(newBuffer());
      g.indices = Buffer(newBuffer());
      g.pieces = cutIntoPieces(m);
      std::vector<float> interleaved;
      interleaved.reserve(m.vertexCount * 6);
      for (std::size_t i = 0; i < m.vertexCount; ++i) {
        const Vec3 p = m.positions[i], n = m.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
      }
      glBindVertexArray(g.vao.get());
      glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                   GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), byteOffset(3 * sizeof(float)));
      // The index buffer binding is stored in the vertex array, so this must come while that is
      // bound.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indexCount * sizeof(std::uint32_t)), m.indices,
                   GL_STATIC_DRAW);
      // These locations advance per instance. Their pointers are set in drawPieces(), since
      // instances of one mesh share this vertex array but read different rows.
      for (GLuint location = 2; location <= 7; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
      }
      glBindVertexArray(0);
    }
    g.lastUsed = frame_;
    const Color c = instance.color;
    data.push_back({instance.model, {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1}, 0});
    // The last value is where this instance's pieces start in placed_: if the first instance has 3
    // pieces, the second starts at 3. A negative determinant, as from scale (-1, 1, 1), means the
    // model flips the triangles' winding.
    draws_.push_back({&g, determinant3x3(instance.model) < 0, placed_.size()});
    for (const Piece& piece : g.pieces) placed_.push_back({placed(piece.bounds, instance.model), std::nullopt});
  }
  // Entries that draws_ points at were stamped with this frame above, so this can't remove them.
  std::erase_if(geometry_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > kForgetAfterFrames; });
  glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuInstance)), data.data(), GL_STREAM_DRAW);
}

void CustomMeshCache::see(const ViewVolume& camera) {
  for (PlacedPiece& piece : placed_) piece.seen = camera.seen(piece.world);
}

// Calls `keep` twice on a run's first piece, so it must answer the same both times. With four
// pieces of 30 indices and the third rejected, this makes two draw calls: 60 indices from 0 and 30
// from 90. The caller must have bound instances_ to GL_ARRAY_BUFFER, because the attribute
// pointers capture that binding.
template <typename Keep>
int CustomMeshCache::drawPieces(std::size_t i, bool setWinding, Keep keep) const {
  const Draw& d = draws_[i];
  const std::vector<Piece>& pieces = d.geometry->pieces;
  bool bound = false;
  int calls = 0;
  for (std::size_t p = 0; p < pieces.size();) {
    if (!keep(placed_[d.firstPlaced + p])) {
      ++p;
      continue;
    }
    // Neighbouring pieces lie next to each other in the index buffer: one call for a run.
    const std::size_t first = pieces[p].firstIndex;
    std::size_t count = 0;
    for (; p < pieces.size() && keep(placed_[d.firstPlaced + p]); ++p) count += pieces[p].indexCount;
    if (!bound) {
      glBindVertexArray(d.geometry->vao.get());
      const std::size_t base = i * sizeof(GpuInstance);
      for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              byteOffset(base + column * 4 * sizeof(float)));
      glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance), byteOffset(base + offsetof(GpuInstance, color)));
      glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(GpuInstance), byteOffset(base + offsetof(GpuInstance, layer)));
      if (setWinding) glFrontFace(d.mirrored ? GL_CCW : GL_CW);
      bound = true;
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            byteOffset(first * sizeof(std::uint32_t)), 1);
    ++calls;
  }
  return calls;
}

void CustomMeshCache::appendSeenBounds(std::vector<Box>& out) const {
  for (const PlacedPiece& piece : placed_)
    if (piece.seen) out.push_back(piece.world);
}

int CustomMeshCache::draw(bool setWinding, const DepthSpan& depths) const {
  glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
  int calls = 0;
  for (std::size_t i = 0; i < draws_.size(); ++i)
    calls += drawPieces(i, setWinding, [&](const PlacedPiece& piece) { return piece.seen && piece.seen->overlaps(depths); });
  return calls;
}

// `which` holds instance positions in the order given to the last prepare(), and each must be
// below that instance count. Winding is left as the caller set it.
int CustomMeshCache::draw(const std::vector<std::size_t>& which, const ViewVolume& volume) const {
  glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
  int calls = 0;
  for (std::size_t i : which)
    calls += drawPieces(i, false, [&](const PlacedPiece& piece) { return volume.seen(piece.world).has_value(); });
  return calls;
}

}  // namespace engine::gl
