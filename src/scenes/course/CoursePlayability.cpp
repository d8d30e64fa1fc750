#include "scenes/course/CoursePlayability.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/course/PieceMeshes.h"

namespace game {

using engine::Vec3;

namespace {

constexpr float kStartAboveRoad = 2.0f;  // how far above the road the start may float
constexpr float kStartBelowRoad = 0.5f;
// The finish stops the car (engine off, full brake, no control): from the top
// speed of the fastest car that takes up to some 55 units, so the road runs on
// flat at least this far past the end of the racing line.
constexpr float kFinishRunOff = 80;
constexpr float kRunOffStep = 1;
constexpr float kRunOffFlatness = 0.05f;  // how far the run-off's surface may rise or fall

engine::Quat rotationOf(Vec3 eulerDegrees) { return engine::Quat::euler(eulerDegrees); }

Vec3 toLocal(const CourseVolume& v, Vec3 p) { return rotationOf(v.rotation).inverse() * (p - v.position); }

bool inside(const CourseVolume& v, Vec3 p) {
  Vec3 l = toLocal(v, p), h = v.size * 0.5f;
  return std::fabs(l.x) <= h.x && std::fabs(l.y) <= h.y && std::fabs(l.z) <= h.z;
}

// A respawn volume under the point catches a car falling from it.
bool caughtBelow(const CourseVolume& v, Vec3 p) {
  Vec3 l = toLocal(v, p), h = v.size * 0.5f;
  return std::fabs(l.x) <= h.x && std::fabs(l.z) <= h.z && l.y > -h.y;
}

// Height of the point above the highest road surface of a mesh that lies below
// it (or a little above it), straight down in the piece's frame.
std::optional<float> heightAboveMesh(const engine::TriangleMesh& mesh, Vec3 l) {
  std::optional<float> best;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]], c = mesh.positions[mesh.indices[i + 2]];
    if (mesh.normals[mesh.indices[i]].y <= 0) continue;  // only surfaces facing up carry a car
    const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (std::fabs(d) < 1e-9f) continue;
    const float u = ((l.x - a.x) * (c.z - a.z) - (c.x - a.x) * (l.z - a.z)) / d;
    const float v = ((b.x - a.x) * (l.z - a.z) - (l.x - a.x) * (b.z - a.z)) / d;
    if (u < 0 || v < 0 || u + v > 1) continue;
    const float y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
    const float above = l.y - y;
    if (above >= -kStartBelowRoad && (!best || above < *best)) best = above;
  }
  return best;
}

// The course's pieces with the triangles of those drawn from triangles, made once
// for the whole check and let go after it.
struct Surfaces {
  const CourseFile& course;
  std::vector<engine::SharedMesh> meshes;  // one per piece; null for boxes, ramps, pads

  explicit Surfaces(const CourseFile& c) : course(c) {
    for (const CoursePiece& piece : c.pieces) meshes.push_back(buildPieceMesh(piece));
  }
};

// Height of the point above the piece's top surface, if the piece is under it.
std::optional<float> heightAboveSurface(const CoursePiece& piece, const engine::TriangleMesh* mesh, Vec3 p) {
  if (piece.kind == PieceKind::Boost || piece.kind == PieceKind::Hazard) return std::nullopt;
  Vec3 l = rotationOf(piece.rotation).inverse() * (p - piece.position), h = piece.size * 0.5f;
  if (mesh) {
    const Vec3 low = mesh->boundsMin(), high = mesh->boundsMax();
    if (l.x < low.x || l.x > high.x || l.z < low.z || l.z > high.z) return std::nullopt;
    return heightAboveMesh(*mesh, l);
  }
  if (std::fabs(l.x) > h.x || std::fabs(l.z) > h.z) return std::nullopt;
  const float along = (l.z + h.z) / piece.size.z;  // 0 at the back edge, 1 at the front
  float top = h.y;
  if (piece.kind == PieceKind::Ramp) top = -h.y + piece.size.y * along;
  if (piece.kind == PieceKind::Wedge) top = -h.y + piece.size.y * (1 - along);
  return l.y - top;
}

std::string indexed(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// The height of the point above the highest road surface under it, if any.
std::optional<float> aboveRoad(const Surfaces& s, Vec3 p) {
  std::optional<float> best;
  for (size_t i = 0; i < s.course.pieces.size(); ++i) {
    auto above = heightAboveSurface(s.course.pieces[i], s.meshes[i].get(), p);
    if (above && *above >= -kStartBelowRoad && *above <= kStartAboveRoad && (!best || *above < *best)) best = above;
  }
  return best;
}

// Flat road must run on past the finish along the line's last heading, or a car
// stopped by the finish rolls off the end into a respawn volume.
std::string runOffFault(const Surfaces& s) {
  const auto& line = s.course.racingLine;
  const Vec3 end = line.back().position;
  Vec3 heading = end - line[line.size() - 2].position;
  heading.y = 0;
  const std::string where = indexed("racingLine", line.size() - 1);
  const auto atEnd = aboveRoad(s, end);
  if (heading == Vec3{} || !atEnd) return where + ": no road under the end of the line";
  heading = heading.normalized();
  for (float d = kRunOffStep; d <= kFinishRunOff; d += kRunOffStep) {
    const auto above = aboveRoad(s, end + heading * d);
    if (!above || std::fabs(*above - *atEnd) > kRunOffFlatness) {
      char text[160];
      std::snprintf(text, sizeof text, "%.0f units of flat road past the end of the line; a car stopped by the finish needs %.0f",
                    d - kRunOffStep, kFinishRunOff);
      return where + ": " + text;
    }
  }
  return {};
}

}  // namespace

std::string findCourseFault(const CourseFile& c) {
  if (c.racingLine.size() < 2) return "racingLine: expected at least 2 entries, got " + std::to_string(c.racingLine.size());
  const Surfaces surfaces(c);
  bool onRoad = false;
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    auto above = heightAboveSurface(c.pieces[i], surfaces.meshes[i].get(), c.startPosition);
    onRoad = onRoad || (above && *above >= -kStartBelowRoad && *above <= kStartAboveRoad);
  }
  if (!onRoad) return "start.position: no piece under the start, so the car would fall at once";

  for (size_t i = 0; i < c.respawnVolumes.size(); ++i) {
    const CourseVolume& v = c.respawnVolumes[i];
    const std::string where = "inside " + indexed("respawnVolumes", i);
    if (inside(v, c.startPosition)) return "start.position: " + where + ", so the car would respawn at once";
    if (inside(v, c.finish.position)) return "finish.position: " + where + ", so the finish cannot be reached";
    for (size_t k = 0; k < c.checkpoints.size(); ++k) {
      if (inside(v, c.checkpoints[k].position)) return indexed("checkpoints", k) + ".position: " + where;
    }
  }

  const auto& line = c.racingLine;
  const float fromStart = engine::distance(line.front().position, c.startPosition);
  if (fromStart > 20) {
    char text[96];
    std::snprintf(text, sizeof text, "racingLine[0]: %.1f units from the start; the line must begin there", fromStart);
    return text;
  }
  if (!inside(c.finish, line.back().position)) {
    return indexed("racingLine", line.size() - 1) + ": the line must end inside the finish volume";
  }
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0 && engine::distance(line[i].position, line[i - 1].position) < 0.5f) {
      return indexed("racingLine", i) + ": less than 0.5 units from the point before it";
    }
    bool caught = false;
    for (const CourseVolume& v : c.respawnVolumes) caught = caught || caughtBelow(v, line[i].position);
    if (!caught) return indexed("racingLine", i) + ": no respawn volume below this point, so a fall here would never end";
  }
  return runOffFault(surfaces);
}

}  // namespace game
