#include "platform/render/gl/GroundShadowArea.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/gl/ShapeMeshes.h"

namespace engine::gl {

namespace {

// Positive when o, a, b turn counter-clockwise.
float turn(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Counter-clockwise, no three corners in a line; fewer than three points make no outline.
std::vector<Vec2> convexHull(std::vector<Vec2> points) {
  auto before = [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
  std::sort(points.begin(), points.end(), before);
  points.erase(std::unique(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }),
               points.end());
  if (points.size() < 3) return {};
  std::vector<Vec2> hull(2 * points.size());
  std::size_t k = 0;
  auto add = [&](Vec2 p, std::size_t floor) {
    while (k >= floor && turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  };
  for (Vec2 p : points) add(p, 2);  // the lower chain, left to right
  const std::size_t lower = k + 1;
  for (auto p = points.rbegin() + 1; p != points.rend(); ++p) add(*p, lower);  // the upper chain back
  hull.resize(k - 1);  // the last corner is the first again
  if (hull.size() < 3) return {};
  return hull;
}

// The outline grown by `margin` in x and z: it holds every point that near it.
std::vector<Vec2> widen(const std::vector<Vec2>& outline, float margin) {
  if (outline.empty()) return {};
  std::vector<Vec2> points;
  for (Vec2 p : outline)
    for (Vec2 step : {Vec2{-margin, -margin}, Vec2{margin, -margin}, Vec2{margin, margin}, Vec2{-margin, margin}})
      points.push_back({p.x + step.x, p.y + step.y});
  return convexHull(std::move(points));
}

// The corners of a unit shape that its shadow can be thrown from: those of its mesh,
// which is what the shadow map draws. A sphere's mesh has hundreds; the cube round it
// is close enough.
const std::vector<Vec3>& cornersOf(Shape shape) {
  static const auto corners = [] {
    std::array<std::vector<Vec3>, kShapeCount> all;
    for (int s = 0; s < kShapeCount; ++s) {
      std::vector<Vec3>& list = all[s];
      if (static_cast<Shape>(s) == Shape::Sphere) {
        for (int c = 0; c < 8; ++c) list.push_back({c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f});
        continue;
      }
      for (const ShapeVertex& v : buildShapeMesh(static_cast<Shape>(s)).vertices) {
        const Vec3 p = v.position;
        auto same = [p](Vec3 q) { return q.x == p.x && q.y == p.y && q.z == p.z; };
        if (std::none_of(list.begin(), list.end(), same)) list.push_back(p);
      }
    }
    return all;
  }();
  return corners[static_cast<int>(shape)];
}

// The corner of the square (0: min x, min z, then counter-clockwise) that lies furthest
// out beyond the outline's edge from `a` to `b`. Ties go to the next corner round, so
// the corners met walking round the outline only ever move on.
int cornerFacing(Vec2 a, Vec2 b) {
  const Vec2 out{b.y - a.y, a.x - b.x};  // the edge's outward normal
  if (out.x >= 0 && out.y < 0) return 1;
  if (out.x > 0 && out.y >= 0) return 2;
  if (out.x <= 0 && out.y > 0) return 3;
  return 0;
}

}  // namespace

std::vector<Vec2> groundShadowOutline(const std::vector<MeshInstance>& meshes, Vec3 lightDirection,
                                      float groundHeight, float margin) {
  if (lightDirection.y >= 0) return {};  // the sun never shines down on the ground
  std::vector<Vec2> points;
  for (const MeshInstance& m : meshes) {
    if (m.color.a < 0.999f) continue;  // see-through shapes cast no shadow
    for (Vec3 corner : cornersOf(m.shape)) {
      const Vec3 p = transformPoint(m.model, corner);
      // A corner below the ground still bounds where the shape crosses it.
      points.push_back({p.x, p.z});
      if (p.y <= groundHeight) continue;
      const float along = (groundHeight - p.y) / lightDirection.y;
      points.push_back({p.x + lightDirection.x * along, p.z + lightDirection.z * along});
    }
  }
  // Each shape is convex, so its shadow lies within the hull of its corners and of their
  // shadows; the hull of all of them holds every shape's.
  return widen(convexHull(std::move(points)), margin);
}

std::vector<Vec2> shadowMapFootprint(const Mat4& worldToMap, float groundHeight, float margin) {
  const Mat4 mapToWorld = inverse(worldToMap);
  const Vec4 light = transform(mapToWorld, {0, 0, 1, 0});  // one unit of map depth
  if (std::fabs(light.y) < 1e-6f) return {};  // a sun along the ground casts no shadow at all
  std::vector<Vec2> corners;
  for (Vec2 uv : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    const Vec3 p = transformPoint(mapToWorld, {uv.x, uv.y, 0});
    const float depth = (groundHeight - p.y) / light.y;
    corners.push_back({p.x + light.x * depth, p.z + light.z * depth});
  }
  return widen(convexHull(std::move(corners)), margin);
}

std::vector<Vec2> outlineOf(const GroundSquare& s) {
  if (s.maxX <= s.minX || s.maxZ <= s.minZ) return {};
  return {{s.minX, s.minZ}, {s.maxX, s.minZ}, {s.maxX, s.maxZ}, {s.minX, s.maxZ}};
}

std::vector<Vec2> intersect(const std::vector<Vec2>& outline, const std::vector<Vec2>& within) {
  if (within.empty()) return {};
  // Cut by each edge of `within` in turn, keeping what lies on its inner side.
  std::vector<Vec2> kept = outline, cut;
  for (std::size_t e = 0; e < within.size() && !kept.empty(); ++e) {
    const Vec2 a = within[e], b = within[(e + 1) % within.size()];
    cut.clear();
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const Vec2 p = kept[i], q = kept[(i + 1) % kept.size()];
      const float sideP = turn(a, b, p), sideQ = turn(a, b, q);
      if (sideP >= 0) cut.push_back(p);
      if ((sideP < 0) != (sideQ < 0)) {
        const float t = sideP / (sideP - sideQ);
        cut.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
      }
    }
    kept.swap(cut);
  }
  return convexHull(std::move(kept));  // drops the corners the cuts doubled or lined up
}

void tileAround(const GroundSquare& s, const std::vector<Vec2>& outline, std::vector<Vec2>& corners) {
  const Vec2 square[4] = {{s.minX, s.minZ}, {s.maxX, s.minZ}, {s.maxX, s.maxZ}, {s.minX, s.maxZ}};
  auto triangle = [&](Vec2 a, Vec2 b, Vec2 c) { corners.insert(corners.end(), {a, b, c}); };
  if (outline.size() < 3) {
    triangle(square[0], square[1], square[2]);
    triangle(square[0], square[2], square[3]);
    return;
  }
  // Each edge of the outline makes a triangle with the square's corner it faces; at each
  // corner of the outline a fan fills in the square's corners between those of its edges.
  const std::size_t n = outline.size();
  int previous = cornerFacing(outline[n - 1], outline[0]);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    const int facing = cornerFacing(a, b);
    for (int k = previous; k != facing; k = (k + 1) % 4) triangle(a, square[k], square[(k + 1) % 4]);
    triangle(a, b, square[facing]);
    previous = facing;
  }
}

void tileInside(const std::vector<Vec2>& outline, std::vector<Vec2>& corners) {
  for (std::size_t i = 1; i + 1 < outline.size(); ++i) corners.insert(corners.end(), {outline[0], outline[i], outline[i + 1]});
}

}  // namespace engine::gl
