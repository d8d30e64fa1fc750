// Meshes given triangle by triangle (curved roads, loops, pipes) in a Scene3D, and the
// cache that keeps each one on the graphics card while the scene draws it. Unlike the
// unit shapes these are drawn mesh by mesh, with the same lit programs. A mesh is kept
// as pieces of neighbouring triangles (a road runs the whole course): only the pieces a
// view takes in are drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/RenderMath.h"
#include "platform/render/gl/ViewVolume.h"

namespace engine::gl {

// The caller's triangles, valid while the frame is drawn. `normals` may be longer than
// one: their length scales the surface's colour (painted stripes and tiles).
struct MeshView {
  std::uint64_t id = 0;  // the same id always names the same triangles
  const Vec3* positions = nullptr;
  const Vec3* normals = nullptr;
  std::size_t vertexCount = 0;
  const std::uint32_t* indices = nullptr;
  std::size_t indexCount = 0;
};

struct CustomMeshInstance {
  MeshView mesh;
  Mat4 model = identity();
  Color color{};  // solid only: see-through custom meshes are not supported
};

class CustomMeshCache {
 public:
  // A piece is cut once its box would grow past this size or it holds this many triangles.
  static constexpr float kPieceSize = 24;  // metres, in the mesh's own space
  static constexpr std::size_t kPieceTriangles = 256;

  // Uploads what is new this frame and the instance data; forgets meshes unused for a while.
  void prepare(const std::vector<CustomMeshInstance>& instances);
  // Works out which pieces of the prepared instances the camera takes in.
  void see(const ViewVolume& camera);
  // Draws the pieces seen that reach into `depths`, with a lit program already in use.
  // Returns the number of draw calls.
  int draw(bool setWinding, const DepthSpan& depths) const;
  // Draws the pieces of the instances at these places in the prepared list that `volume`
  // takes in, for the depth program: the winding is left alone.
  int draw(const std::vector<std::size_t>& which, const ViewVolume& volume) const;
  // The world box of every piece seen.
  void appendSeenBounds(std::vector<Box>& out) const;
  // Drops a mesh at once rather than after a while: one drawn for a single picture.
  void forget(std::uint64_t id);

 private:
  struct Piece {
    std::size_t firstIndex = 0, indexCount = 0;
    Box bounds;  // of its triangles, in the mesh's space
  };
  struct Geometry {
    VertexArray vao;
    Buffer vertices, indices;
    std::vector<Piece> pieces;  // in the order of the mesh's own triangles
    std::uint64_t lastUsed = 0;
  };
  struct Draw {
    const Geometry* geometry;
    bool mirrored;
    std::size_t firstPlaced;  // its pieces' places in placed_
  };
  struct PlacedPiece {
    Box world;
    std::optional<DepthSpan> seen;  // set by see(): the depths it spans, if in view
  };
  static std::vector<Piece> cutIntoPieces(const MeshView& mesh);
  // Draws instance i's pieces that `keep` accepts, runs of neighbours in one call each.
  template <typename Keep>
  int drawPieces(std::size_t i, bool setWinding, Keep keep) const;

  std::unordered_map<std::uint64_t, Geometry> geometry_;
  std::vector<Draw> draws_;
  std::vector<PlacedPiece> placed_;
  Buffer instances_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::gl
