#pragma once
// The triangle meshes of course pieces: a cross-section swept along a path (a
// straight, a banked arc, a loop), painted with tiles along the road and lines
// at its edges so that speed reads on screen. Meshes are in the piece's frame:
// the entry of the road at the origin, on its surface, heading +z.
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/TriangleMesh.h"

namespace game {

struct CoursePiece;

// Where the road is at a distance along it: a point on the centre line and the
// road's own axes there (right across it, up out of its surface, forward).
struct PathFrame {
  engine::Vec3 origin;
  engine::Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  engine::Vec3 at(float x, float y) const { return origin + right * x + up * y; }
};

// One column of a cross-section: a point of the driving surface and the point
// under it on the underside, in the frame's (right, up). Columns run from left
// to right; the band from a column to the next is painted `paint` (1 = plain).
struct ProfileColumn {
  float x, y;          // on the surface
  float underX, underY;  // on the underside
  float paint = 1;
  bool underCorner = true;  // false: the underside runs straight on under this column, uncut
};

struct Sweep {
  std::function<PathFrame(float along)> path;
  std::function<std::vector<ProfileColumn>(float along)> profile;
  float length = 0;
  int segments = 1;
  bool closed = false;  // the last column joins the first (a pipe)
  bool caps = true;     // close the two ends
  bool tiles = true;    // alternate the paint along the road
  float shellPaint = 1;  // the paint of the underside, the sides and the ends
};

// Adds the swept solid's triangles to `mesh`.
void addSweep(engine::TriangleMesh& mesh, const Sweep& sweep);

// The mesh of a piece whose kind is drawn from triangles (all but "box",
// "ramp", "wedge" and the hazard's block), including its rails; null for the others.
engine::SharedMesh buildPieceMesh(const CoursePiece& piece);
// A loop's road length and the middle of its exit, in its own frame: it comes
// out ahead of its entry as well as to the side.
float loopLength(const CoursePiece& loop);
engine::Vec3 loopExit(const CoursePiece& loop);
// A box or ramp's deck drawn with painted tiles (its collider stays the exact box or wedge).
engine::SharedMesh buildDeckMesh(const CoursePiece& piece);
// Strips of light along the two edges of a road's surface, painted `glow` times
// brighter than their colour so they shine in the dark; null for pieces with
// no plain edges (loops, half-pipes, pads, hazards).
engine::SharedMesh buildEdgeLights(const CoursePiece& piece, float glow);
// A unit cube (-0.5..0.5) painted `glow` on every face: a window or a beacon at night.
engine::SharedMesh buildGlowingCube(float glow);

}  // namespace game
