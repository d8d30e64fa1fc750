#include "scenes/course/PieceMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "scenes/course/CourseFile.h"

namespace game {

using engine::TriangleMesh;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRoadThickness = 1.0f;
constexpr float kShellThickness = 0.4f;
constexpr float kEdgeLine = 0.35f;     // the painted line along each edge of a road
constexpr float kEdgePaint = 1.45f;
constexpr float kTileLength = 3.0f;    // painted tiles along the road: speed you can see
constexpr float kTileShade = 0.9f;
constexpr float kCreaseLength = 1.0f;  // the longest flat face of a road that bends or climbs
constexpr float kTwistSag = 0.005f;    // the most a face of a twisting road may sag from its true surface
constexpr float kRailHeight = 0.9f;
constexpr float kRailWidth = 0.3f;
constexpr float kRailPaint = 1.3f;
constexpr float kEdgeLightWidth = 0.25f;
constexpr float kEdgeLightHeight = 0.04f;

// Eases 0..1 with level ends, so a piece built on it meets flat road without a kink.
float smooth(float u) { return u * u * (3 - 2 * u); }
float smoothSlope(float u) { return 6 * u * (1 - u); }

// A little irregularity per tile, the same on every run.
float grain(int a, int b) {
  std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (static_cast<float>(h & 1023u) / 1023.0f - 0.5f) * 0.08f;
}

class MeshWriter {
 public:
  explicit MeshWriter(TriangleMesh& mesh) : mesh_(mesh) {}

  // A flat quad facing the side `outward` points to; degenerate quads are left out.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, float paint) {
    Vec3 n = engine::cross(b - a, c - a);
    if (n.length() < 1e-6f) n = engine::cross(c - a, d - a);
    if (n.length() < 1e-6f) return;
    n = n.normalized();
    if (engine::dot(n, outward) < 0) {
      n = -n;
      std::swap(b, d);
    }
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
      mesh_.positions.push_back(p);
      mesh_.normals.push_back(n * paint);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_.indices.push_back(first + i);
  }

 private:
  TriangleMesh& mesh_;
};

PathFrame frameFrom(Vec3 origin, Vec3 forward, Vec3 upHint) {
  PathFrame f;
  f.origin = origin;
  f.forward = forward.normalized();
  f.right = engine::cross(upHint, f.forward).normalized();
  f.up = engine::cross(f.forward, f.right).normalized();
  return f;
}

// Banks a frame about its forward: positive lowers the right edge.
PathFrame banked(PathFrame f, float degrees) {
  const float b = degrees * engine::kDegToRad;
  const Vec3 right = f.right * std::cos(b) - f.up * std::sin(b);
  f.up = f.up * std::cos(b) + f.right * std::sin(b);
  f.right = right;
  return f;
}

// A straight that climbs `rise` over `length`, level at both ends.
auto straightPath(float length, float rise) {
  return [length, rise](float s) {
    const float u = length > 0 ? s / length : 0;
    return frameFrom({0, rise * smooth(u), s}, {0, rise * smoothSlope(u) / length, 1}, Vec3::up());
  };
}

auto curvePath(const CoursePiece& p) {
  const float turn = p.angle >= 0 ? 1.0f : -1.0f;
  const float radius = p.radius, length = p.radius * std::fabs(p.angle) * engine::kDegToRad;
  const float rise = p.rise, bank = p.bank * turn;
  return [=](float s) {
    const float u = length > 0 ? s / length : 0, theta = s / radius;
    const Vec3 origin{turn * (radius - radius * std::cos(theta)), rise * smooth(u), radius * std::sin(theta)};
    const Vec3 flat{turn * std::sin(theta), 0, std::cos(theta)};
    PathFrame f = frameFrom(origin, flat + Vec3{0, rise * smoothSlope(u) / length, 0}, Vec3::up());
    // Banked most in the middle of the bend and not at all where it meets the straights.
    const float lean = std::sin(kPi * u);
    return banked(f, bank * lean * lean);
  };
}

// A loop's side view, for a loop of top radius 1. A circle would press the car
// into its foot with six times its weight, more than any car's springs can hold
// off; this one is drawn for a car that enters at its design speed and feels
// the load ease in from its weight to kFootLoad times it, held there up the
// climb and eased off to kTopLoad times its weight, pressing it to the road,
// upside down at the top. It tightens as the car slows: a teardrop whose way
// down mirrors the way up, so the exit lies ahead of the entry.
struct LoopProfile {
  static constexpr float kFootLoad = 2.3f;  // in weights of the car
  static constexpr float kTopLoad = 0.5f;
  static constexpr float kEaseIn = 0.2f;    // of v0^2/g: the run over which the load builds up
  static constexpr float kStep = 1e-4f;

  std::vector<float> y, z, heading;  // every kStep of the climb, in units of v0^2/g until scaled
  float half = 0;                    // the climb's length
  float step = 0;                    // between samples

  LoopProfile() {
    double th = 0, h = 0, d = 0, s = 0;
    while (th < kPi) {
      y.push_back(static_cast<float>(h));
      z.push_back(static_cast<float>(d));
      heading.push_back(static_cast<float>(th));
      const float ease = smooth(std::min(static_cast<float>(s) / kEaseIn, 1.0f));
      const float over = smooth(std::clamp(static_cast<float>(th) / (kPi / 2) - 1, 0.0f, 1.0f));
      const float load = 1 + (kFootLoad + (kTopLoad - kFootLoad) * over - 1) * ease;
      const double speedSq = 1 - 2 * h;
      th += (load - std::cos(th)) / speedSq * kStep;
      h += std::sin(th) * kStep;
      d += std::cos(th) * kStep;
      s += kStep;
    }
    y.push_back(static_cast<float>(h));
    z.push_back(static_cast<float>(d));
    heading.push_back(kPi);
    const float topSpeedSq = static_cast<float>(1 - 2 * h);
    const float topRadius = topSpeedSq / (kTopLoad + 1);
    for (auto* v : {&y, &z}) {
      for (float& x : *v) x /= topRadius;
    }
    half = static_cast<float>(s) / topRadius;
    step = kStep / topRadius;
  }

  static const LoopProfile& get() {
    static const LoopProfile profile;
    return profile;
  }
};

constexpr float kSideStepFrom = 0.36f;  // of the loop's length

}  // namespace

float loopLength(const CoursePiece& p) { return 2 * LoopProfile::get().half * p.radius; }

engine::Vec3 loopExit(const CoursePiece& p) { return {p.shift, 0, 2 * LoopProfile::get().z.back() * p.radius}; }

namespace {

auto loopPath(const CoursePiece& p) {
  const LoopProfile& side = LoopProfile::get();
  const float scale = p.radius, shift = p.shift, length = loopLength(p);
  const float exitZ = 2 * side.z.back();
  return [=, &side](float s) {
    const float u = std::clamp(s / length, 0.0f, 1.0f);
    // The way down is the way up seen in a mirror standing at the top.
    const bool down = u > 0.5f;
    const float along = (down ? 1 - u : u) * 2 * side.half / side.step;
    const size_t last = side.y.size() - 1;
    const size_t i = std::min(static_cast<size_t>(along), last - 1);
    const float t = std::min(along - static_cast<float>(i), 1.0f);
    auto lerp = [&](const std::vector<float>& v) { return v[i] + (v[i + 1] - v[i]) * t; };
    const float y = lerp(side.y), z = down ? exitZ - lerp(side.z) : lerp(side.z);
    const float theta = down ? 2 * kPi - lerp(side.heading) : lerp(side.heading);
    // The way down crosses the way up, seen from the side, a third of the way
    // round; the road moves over only between those crossings, so the two
    // pass side by side.
    const float over = std::clamp((u - kSideStepFrom) / (1 - 2 * kSideStepFrom), 0.0f, 1.0f);
    const float overSlope = u > kSideStepFrom && u < 1 - kSideStepFrom ? smoothSlope(over) / (1 - 2 * kSideStepFrom) : 0;
    const Vec3 origin{shift * smooth(over), y * scale, z * scale};
    const Vec3 forward{shift * overSlope / length, std::sin(theta), std::cos(theta)};
    return frameFrom(origin, forward, {0, std::cos(theta), -std::sin(theta)});
  };
}

float curveLength(const CoursePiece& p) { return p.radius * std::fabs(p.angle) * engine::kDegToRad; }

// How wide the faces across a bend that banks or climbs may be; 0 for a bend
// that does neither, which is flat across. Such a bend twists as it goes, and a
// face one crease long sags from the road's true surface by a quarter of its
// twist: this keeps that under kTwistSag.
float twistStrip(const CoursePiece& p) {
  const float length = curveLength(p);
  const float bankTwist = std::fabs(p.bank) * engine::kDegToRad * kPi / length;  // the bank's steepest change, per unit along
  // Climbing round a bend, the inside edge climbs steeper than the outside.
  const float riseTwist = 1.5f * std::fabs(p.rise) / length / p.radius;
  const float twist = bankTwist + riseTwist;
  return twist > 0 ? std::max(kTwistSag * 4 / (twist * kCreaseLength), 0.25f) : 0;
}

// A solid road: the surface on top with a painted line along each edge. With
// `across` > 0 the surface between the lines is cut into strips no wider than
// that, for a road that twists: one face across it would rock a wheel up and
// down at every face it crosses.
std::vector<ProfileColumn> roadProfile(float width, float thickness = kRoadThickness, float across = 0) {
  const float h = width * 0.5f, line = std::min(kEdgeLine, width * 0.1f);
  const float inner = width - 2 * line;
  const int strips = across > 0 ? std::max(1, static_cast<int>(std::ceil(inner / across))) : 1;
  std::vector<ProfileColumn> columns;
  auto column = [&](float x, float paint, bool underCorner = true) {
    columns.push_back({x, 0, x, -thickness, paint, underCorner});
  };
  column(-h, kEdgePaint);
  column(-h + line, 1.0f);
  for (int i = 1; i < strips; ++i) column(-h + line + inner * static_cast<float>(i) / static_cast<float>(strips), 1.0f, false);
  column(h - line, kEdgePaint);
  column(h, 1.0f);
  return columns;
}

std::vector<ProfileColumn> railProfile(float x) {
  const float inner = x < 0 ? x : x - kRailWidth;
  return {{inner, kRailHeight, inner, 0, kRailPaint}, {inner + kRailWidth, kRailHeight, inner + kRailWidth, 0, kRailPaint}};
}

// Walls curving up from a flat floor, the surface facing in.
std::vector<ProfileColumn> halfPipeProfile(float width, float wallHeight) {
  constexpr int kSteps = 8;
  const float h = width * 0.5f, r = wallHeight, t = kShellThickness;
  std::vector<ProfileColumn> columns;
  auto wall = [&](float side, int step) {
    const float phi = 0.5f * kPi * static_cast<float>(step) / kSteps;
    const float cx = side * h, cy = r;
    const float x = cx + side * r * std::sin(phi), y = cy - r * std::cos(phi);
    const float scale = (r + t) / r;
    columns.push_back({x, y, cx + (x - cx) * scale, cy + (y - cy) * scale, step == 0 ? 1.0f : kEdgePaint * 0.85f});
  };
  for (int i = kSteps; i >= 1; --i) wall(-1, i);
  columns.push_back({-h, 0, -h, -t, 1});
  for (int i = 0; i <= kSteps; ++i) wall(1, i);
  columns.back().paint = 1;
  return columns;
}

// An arch over the road, standing on its edges, the surface facing in.
std::vector<ProfileColumn> archProfile(float width, float height) {
  constexpr int kSteps = 12;
  const float r = width * 0.5f + 0.5f, legTop = std::max(height - r, 0.0f), t = kShellThickness;
  std::vector<ProfileColumn> columns;
  columns.push_back({-r, 0, -r - t, 0, 1});
  for (int i = 0; i <= kSteps; ++i) {
    const float phi = kPi * static_cast<float>(i) / kSteps;
    const float x = -r * std::cos(phi), y = legTop + r * std::sin(phi);
    columns.push_back({x, y, x * (r + t) / r, legTop + (y - legTop) * (r + t) / r, i % 2 ? 1.0f : kRailPaint});
  }
  columns.push_back({r, 0, r + t, 0, 1});
  return columns;
}

void addRails(TriangleMesh& mesh, const Sweep& road, float width, Rails rails) {
  for (float side : {-1.0f, 1.0f}) {
    const bool wanted = rails == Rails::Both || (side < 0 ? rails == Rails::Left : rails == Rails::Right);
    if (!wanted) continue;
    Sweep rail = road;
    rail.profile = [x = side * width * 0.5f](float) { return railProfile(x); };
    rail.tiles = false;
    addSweep(mesh, rail);
  }
}

// Straight decks need a cut only per tile; anything that bends is cut finely,
// since the car feels every crease between two flat faces.
int segmentsFor(float length, float degrees = 0) {
  return std::max({1, static_cast<int>(std::ceil(length / kTileLength)), static_cast<int>(std::ceil(std::fabs(degrees) / 1.5f))});
}
int bendingSegments(float length, float degrees = 0) {
  return std::max(segmentsFor(length, degrees), static_cast<int>(std::ceil(length / kCreaseLength)));
}

}  // namespace

void addSweep(TriangleMesh& mesh, const Sweep& sweep) {
  MeshWriter out(mesh);
  const int n = std::max(sweep.segments, 1);
  std::vector<PathFrame> frames;
  std::vector<std::vector<ProfileColumn>> profiles;
  for (int k = 0; k <= n; ++k) {
    const float s = sweep.length * static_cast<float>(k) / static_cast<float>(n);
    frames.push_back(sweep.path(s));
    profiles.push_back(sweep.profile(s));
  }
  auto top = [&](int k, size_t i) { return frames[k].at(profiles[k][i].x, profiles[k][i].y); };
  auto under = [&](int k, size_t i) { return frames[k].at(profiles[k][i].underX, profiles[k][i].underY); };
  const size_t columns = profiles[0].size();
  const size_t bands = sweep.closed ? columns : columns - 1;
  // The columns where the underside bends, from which its faces span to the next.
  std::vector<size_t> corners;
  for (size_t i = 0; i < columns; ++i) {
    if (profiles[0][i].underCorner || (!sweep.closed && (i == 0 || i + 1 == columns))) corners.push_back(i);
  }
  const size_t underBands = sweep.closed ? corners.size() : corners.size() - 1;
  for (int k = 0; k < n; ++k) {
    // Tiles keep their length however finely the road is cut.
    const int tileIndex = static_cast<int>(sweep.length * (static_cast<float>(k) + 0.5f) / static_cast<float>(n) / kTileLength);
    const float tile = sweep.tiles && tileIndex % 2 ? kTileShade : 1.0f;
    for (size_t i = 0; i < bands; ++i) {
      const size_t j = (i + 1) % columns;
      const Vec3 a = top(k, i), b = top(k, j), c = top(k + 1, j), d = top(k + 1, i);
      const Vec3 outward = (a + c) - (under(k, i) + under(k + 1, j));
      const float paint = profiles[k][i].paint * tile + (sweep.tiles ? grain(tileIndex, static_cast<int>(i)) : 0.0f);
      out.quad(a, b, c, d, outward, paint);
    }
    for (size_t c = 0; c < underBands; ++c) {
      const size_t i = corners[c], j = corners[(c + 1) % corners.size()];
      const Vec3 ua = under(k, i), ub = under(k, j), uc = under(k + 1, j), ud = under(k + 1, i);
      out.quad(ua, ub, uc, ud, (ua + uc) - (top(k, i) + top(k + 1, j)), sweep.shellPaint);
    }
    if (!sweep.closed) {
      for (size_t i : {size_t{0}, columns - 1}) {
        const size_t neighbour = i == 0 ? 1 : columns - 2;
        const Vec3 away = (top(k, i) + under(k, i)) - (top(k, neighbour) + under(k, neighbour));
        out.quad(top(k, i), under(k, i), under(k + 1, i), top(k + 1, i), away, sweep.shellPaint);
      }
    }
  }
  if (!sweep.caps) return;
  for (int k : {0, n}) {
    const Vec3 outward = k == 0 ? -frames[k].forward : frames[k].forward;
    for (size_t i = 0; i < bands; ++i) {
      const size_t j = (i + 1) % columns;
      out.quad(top(k, i), top(k, j), under(k, j), under(k, i), outward, sweep.shellPaint);
    }
  }
}

engine::SharedMesh buildPieceMesh(const CoursePiece& p) {
  auto mesh = std::make_shared<TriangleMesh>();
  Sweep road;
  switch (p.kind) {
    case PieceKind::Curve: {
      road.path = curvePath(p);
      road.length = curveLength(p);
      road.segments = bendingSegments(road.length, p.angle);
      road.profile = [w = p.width, strip = twistStrip(p)](float) { return roadProfile(w, kRoadThickness, strip); };
      break;
    }
    case PieceKind::Slope:
      road.path = straightPath(p.length, p.rise);
      road.length = p.length;
      road.segments = bendingSegments(p.length);
      road.profile = [w = p.width](float) { return roadProfile(w); };
      break;
    case PieceKind::Loop:
      road.path = loopPath(p);
      road.length = loopLength(p);
      road.segments = bendingSegments(road.length);
      road.profile = [w = p.width](float) { return roadProfile(w, kShellThickness); };
      break;
    case PieceKind::HalfPipe:
      road.path = straightPath(p.length, 0);
      road.length = p.length;
      road.segments = segmentsFor(p.length);
      road.profile = [w = p.width, h = p.wallHeight](float) { return halfPipeProfile(w, h); };
      break;
    case PieceKind::Tunnel: {
      road.path = straightPath(p.length, 0);
      road.length = p.length;
      road.segments = segmentsFor(p.length);
      road.profile = [w = p.width](float) { return roadProfile(w); };
      Sweep arch = road;
      arch.profile = [w = p.width, h = p.height](float) { return archProfile(w, h); };
      arch.tiles = false;
      addSweep(*mesh, arch);
      break;
    }
    case PieceKind::Box:
    case PieceKind::Ramp:
    case PieceKind::Wedge:
    case PieceKind::Boost:
    case PieceKind::Hazard: return nullptr;
  }
  addSweep(*mesh, road);
  addRails(*mesh, road, p.kind == PieceKind::HalfPipe ? 0 : p.width, p.kind == PieceKind::HalfPipe ? Rails::None : p.rails);
  return mesh;
}

namespace {
// A box or ramp's deck as a road swept along its length, in the piece's own
// frame and centred: a ramp's top climbs from its floor at the back edge.
Sweep deckSweep(const CoursePiece& p) {
  const Vec3 half = p.size * 0.5f;
  const bool ramp = p.kind != PieceKind::Box;
  Sweep deck;
  deck.length = p.size.z;
  deck.segments = segmentsFor(p.size.z);
  deck.path = [=](float s) {
    PathFrame f;
    f.origin = {0, ramp ? -half.y + p.size.y * s / p.size.z : half.y, s - half.z};
    return f;
  };
  deck.profile = [=](float s) { return roadProfile(p.size.x, ramp ? p.size.y * s / p.size.z : p.size.y); };
  return deck;
}

// The road along which a piece's edges can be lit, if it has plain edges.
std::optional<Sweep> edgeSweep(const CoursePiece& p) {
  Sweep road;
  switch (p.kind) {
    case PieceKind::Box:
    case PieceKind::Ramp:
    case PieceKind::Wedge: return deckSweep(p);
    case PieceKind::Curve:
      road.path = curvePath(p);
      road.length = curveLength(p);
      road.segments = bendingSegments(road.length, p.angle);
      return road;
    case PieceKind::Slope:
      road.path = straightPath(p.length, p.rise);
      road.length = p.length;
      road.segments = bendingSegments(p.length);
      return road;
    case PieceKind::Tunnel:
      road.path = straightPath(p.length, 0);
      road.length = p.length;
      road.segments = segmentsFor(p.length);
      return road;
    case PieceKind::Loop:
    case PieceKind::HalfPipe:
    case PieceKind::Boost:
    case PieceKind::Hazard: break;
  }
  return std::nullopt;
}
}  // namespace

engine::SharedMesh buildDeckMesh(const CoursePiece& p) {
  auto mesh = std::make_shared<TriangleMesh>();
  const Sweep deck = deckSweep(p);
  addSweep(*mesh, deck);
  if (p.rails != Rails::None) addRails(*mesh, deck, p.size.x, p.rails);
  return mesh;
}

engine::SharedMesh buildEdgeLights(const CoursePiece& p, float glow) {
  std::optional<Sweep> road = edgeSweep(p);
  if (!road) return nullptr;
  const float width = p.kind == PieceKind::Box || p.kind == PieceKind::Ramp || p.kind == PieceKind::Wedge ? p.size.x : p.width;
  auto mesh = std::make_shared<TriangleMesh>();
  for (float side : {-1.0f, 1.0f}) {
    Sweep strip = *road;
    const float outer = side * width * 0.5f, inner = outer - side * kEdgeLightWidth;
    const float left = std::min(inner, outer), right = std::max(inner, outer);
    // A thin strip lying on the road: its underside sits on the surface, facing down.
    strip.profile = [=](float) {
      return std::vector<ProfileColumn>{{left, kEdgeLightHeight, left, 0, glow}, {right, kEdgeLightHeight, right, 0, glow}};
    };
    strip.tiles = false;
    addSweep(*mesh, strip);
  }
  return mesh;
}

engine::SharedMesh buildGlowingCube(float glow) {
  auto mesh = std::make_shared<TriangleMesh>();
  Sweep cube;
  cube.length = 1;
  cube.path = [](float s) {
    PathFrame f;
    f.origin = {0, 0, s - 0.5f};
    return f;
  };
  cube.profile = [glow](float) { return std::vector<ProfileColumn>{{-0.5f, 0.5f, -0.5f, -0.5f, glow}, {0.5f, 0.5f, 0.5f, -0.5f, glow}}; };
  cube.tiles = false;
  cube.shellPaint = glow;
  addSweep(*mesh, cube);
  return mesh;
}

}  // namespace game
