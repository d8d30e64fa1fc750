#include "scenes/course/CourseFile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/device/AssetPaths.h"

namespace game {

using engine::Vec3;
using nlohmann::json;

namespace {

constexpr float kMaxRacingSpeed = 80;   // units per second; no car goes faster
constexpr float kStartAboveRoad = 2.0f;  // how far above the road the start may float
constexpr float kStartBelowRoad = 0.5f;
// The finish stops the car (engine off, full brake, no control): from the top
// speed of the fastest car that takes up to some 55 units, so the road runs on
// flat at least this far past the end of the racing line.
constexpr float kFinishRunOff = 80;
constexpr float kRunOffStep = 1;
constexpr float kRunOffFlatness = 0.05f;  // how far the run-off's surface may rise or fall

// What stops a parse: the field's path and what is wrong with it.
struct FieldError {
  std::string field;
  std::string message;
};

std::string typeOf(const json& value) {
  if (value.is_array()) return "a list of " + std::to_string(value.size());
  if (value.is_object()) return "an object";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_null()) return "null";
  return "a number";
}

std::string formatNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Walks one JSON object, naming each field by its path for messages.
class FieldReader {
 public:
  FieldReader(const json& object, std::string path) : object_(object), path_(std::move(path)) {}

  // Every key not in `known` is a typo or a field this version does not have.
  void allowOnly(std::initializer_list<const char*> known) const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (!found) throw FieldError{field(it.key()), "unknown field"};
    }
  }

  bool has(const char* key) const { return object_.contains(key); }

  const json& required(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end()) throw FieldError{field(key), "missing"};
    return *it;
  }

  std::string field(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

  float number(const char* key) const { return toNumber(required(key), field(key)); }

  float positiveNumber(const char* key) const {
    float v = number(key);
    if (!(v > 0)) throw FieldError{field(key), "expected a positive number, got " + formatNumber(v)};
    return v;
  }

  std::string text(const char* key) const {
    const json& v = required(key);
    if (!v.is_string()) throw FieldError{field(key), "expected a string, got " + typeOf(v)};
    return v.get<std::string>();
  }

  Vec3 vec3(const char* key, bool positive = false) const {
    const json& v = required(key);
    const std::string name = field(key);
    if (!v.is_array()) throw FieldError{name, "expected 3 numbers, got " + typeOf(v)};
    if (v.size() != 3) throw FieldError{name, "expected 3 numbers, got " + std::to_string(v.size())};
    float c[3];
    for (int i = 0; i < 3; ++i) {
      const std::string element = name + "[" + std::to_string(i) + "]";
      c[i] = toNumber(v[i], element);
      if (positive && !(c[i] > 0)) throw FieldError{element, "expected a positive number, got " + formatNumber(c[i])};
    }
    return {c[0], c[1], c[2]};
  }

  Vec3 optionalVec3(const char* key) const { return has(key) ? vec3(key) : Vec3{}; }

  const json& list(const char* key, size_t minimum) const {
    const json& v = required(key);
    if (!v.is_array()) throw FieldError{field(key), "expected a list, got " + typeOf(v)};
    if (v.size() < minimum) {
      throw FieldError{field(key), "expected at least " + std::to_string(minimum) + (minimum == 1 ? " entry" : " entries") +
                                       ", got " + std::to_string(v.size())};
    }
    return v;
  }

  static float toNumber(const json& v, const std::string& name) {
    if (!v.is_number()) throw FieldError{name, "expected a number, got " + typeOf(v)};
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e6) throw FieldError{name, "expected a number within ±1e6, got " + formatNumber(d)};
    return static_cast<float>(d);
  }

 private:
  const json& object_;
  std::string path_;
};

FieldReader objectAt(const json& value, const std::string& path) {
  if (!value.is_object()) throw FieldError{path, "expected an object, got " + typeOf(value)};
  return FieldReader(value, path);
}

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

engine::Color parseColor(const json& value, const std::string& name) {
  auto bad = [&] {
    return FieldError{name, "expected a colour like \"#ff8800\", got " + (value.is_string() ? value.dump() : typeOf(value))};
  };
  if (!value.is_string()) throw bad();
  const std::string s = value.get<std::string>();
  if (s.size() != 7 || s[0] != '#') throw bad();
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    const int high = hexDigit(s[1 + 2 * i]), low = hexDigit(s[2 + 2 * i]);
    if (high < 0 || low < 0) throw bad();
    rgb[i] = high * 16 + low;
  }
  return engine::Color::rgb(rgb[0], rgb[1], rgb[2]);
}

PieceKind parseKind(const FieldReader& r) {
  const std::string kind = r.text("kind");
  if (kind == "box") return PieceKind::Box;
  if (kind == "ramp") return PieceKind::Ramp;
  if (kind == "wedge") return PieceKind::Wedge;
  throw FieldError{r.field("kind"), "unknown piece \"" + kind + "\" (expected \"box\", \"ramp\" or \"wedge\")"};
}

CourseVolume parseVolume(const json& value, const std::string& path) {
  FieldReader r = objectAt(value, path);
  r.allowOnly({"position", "size", "rotation"});
  return {r.vec3("position"), r.vec3("size", true), r.optionalVec3("rotation")};
}

std::vector<CourseVolume> parseVolumes(const FieldReader& top, const char* key, size_t minimum) {
  std::vector<CourseVolume> volumes;
  if (minimum == 0 && !top.has(key)) return volumes;
  const json& list = top.list(key, minimum);
  volumes.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) volumes.push_back(parseVolume(list[i], std::string(key) + "[" + std::to_string(i) + "]"));
  return volumes;
}

CourseFile parseFields(const json& root) {
  FieldReader top = objectAt(root, "");
  top.allowOnly({"format", "name", "description", "timeLimit", "start", "finish", "pieces", "checkpoints", "respawnVolumes",
                 "slowMotionZones", "fires", "fireOuts", "cameraShakes", "racingLine"});
  CourseFile course;
  const float format = top.number("format");
  if (format != CourseFile::kFormat) {
    throw FieldError{"format", "expected " + std::to_string(CourseFile::kFormat) + ", got " + formatNumber(format) +
                                   " (a newer game wrote this file)"};
  }
  course.name = top.text("name");
  if (course.name.empty()) throw FieldError{"name", "must not be empty"};
  if (top.has("description")) (void)top.text("description");
  course.timeLimit = top.positiveNumber("timeLimit");

  FieldReader start = objectAt(top.required("start"), "start");
  start.allowOnly({"position", "yaw"});
  course.startPosition = start.vec3("position");
  course.startYaw = start.has("yaw") ? start.number("yaw") : 0.0f;

  course.finish = parseVolume(top.required("finish"), "finish");

  const json& pieces = top.list("pieces", 1);
  course.pieces.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string path = "pieces[" + std::to_string(i) + "]";
    FieldReader r = objectAt(pieces[i], path);
    r.allowOnly({"kind", "position", "size", "rotation", "color"});
    CoursePiece piece;
    piece.kind = parseKind(r);
    piece.position = r.vec3("position");
    piece.size = r.vec3("size", true);
    piece.rotation = r.optionalVec3("rotation");
    if (r.has("color")) piece.color = parseColor(r.required("color"), r.field("color"));
    course.pieces.push_back(piece);
  }

  course.checkpoints = parseVolumes(top, "checkpoints", 1);
  course.respawnVolumes = parseVolumes(top, "respawnVolumes", 1);
  course.slowMotionZones = parseVolumes(top, "slowMotionZones", 0);
  course.fires = parseVolumes(top, "fires", 0);
  course.fireOuts = parseVolumes(top, "fireOuts", 0);
  course.cameraShakes = parseVolumes(top, "cameraShakes", 0);

  const json& line = top.list("racingLine", 2);
  course.racingLine.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    FieldReader r = objectAt(line[i], "racingLine[" + std::to_string(i) + "]");
    r.allowOnly({"position", "speed"});
    RacingPoint point{r.vec3("position"), r.positiveNumber("speed")};
    if (point.speed > kMaxRacingSpeed) {
      throw FieldError{r.field("speed"), "expected at most " + formatNumber(kMaxRacingSpeed) + ", got " + formatNumber(point.speed)};
    }
    course.racingLine.push_back(point);
  }
  return course;
}

// ---------------------------------------------------------------- geometry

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

// Height of the point above the piece's top surface, if the piece is under it.
std::optional<float> heightAboveSurface(const CoursePiece& piece, Vec3 p) {
  Vec3 l = rotationOf(piece.rotation).inverse() * (p - piece.position), h = piece.size * 0.5f;
  if (std::fabs(l.x) > h.x || std::fabs(l.z) > h.z) return std::nullopt;
  const float along = (l.z + h.z) / piece.size.z;  // 0 at the back edge, 1 at the front
  float top = h.y;
  if (piece.kind == PieceKind::Ramp) top = -h.y + piece.size.y * along;
  if (piece.kind == PieceKind::Wedge) top = -h.y + piece.size.y * (1 - along);
  return l.y - top;
}

std::string indexed(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// The height of the point above the highest road surface under it, if any.
std::optional<float> aboveRoad(const CourseFile& c, Vec3 p) {
  std::optional<float> best;
  for (const CoursePiece& piece : c.pieces) {
    auto above = heightAboveSurface(piece, p);
    if (above && *above >= -kStartBelowRoad && *above <= kStartAboveRoad && (!best || *above < *best)) best = above;
  }
  return best;
}

// Flat road must run on past the finish along the line's last heading, or a car
// stopped by the finish rolls off the end into a respawn volume.
std::string runOffFault(const CourseFile& c) {
  const auto& line = c.racingLine;
  const Vec3 end = line.back().position;
  Vec3 heading = end - line[line.size() - 2].position;
  heading.y = 0;
  const std::string where = indexed("racingLine", line.size() - 1);
  const auto atEnd = aboveRoad(c, end);
  if (heading == Vec3{} || !atEnd) return where + ": no road under the end of the line";
  heading = heading.normalized();
  for (float d = kRunOffStep; d <= kFinishRunOff; d += kRunOffStep) {
    const auto above = aboveRoad(c, end + heading * d);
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
  bool onRoad = false;
  for (const CoursePiece& piece : c.pieces) {
    auto above = heightAboveSurface(piece, c.startPosition);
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
  return runOffFault(c);
}

CourseLoad parseCourse(std::string_view text, const std::string& source) {
  CourseLoad result;
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // nlohmann's text is "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    std::string what = e.what();
    auto at = what.find("] ");
    result.error = source + ": not valid JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
    return result;
  }
  try {
    CourseFile course = parseFields(root);
    course.source = source;
    if (std::string fault = findCourseFault(course); !fault.empty()) {
      result.error = source + ": " + fault;
      return result;
    }
    result.course = std::move(course);
  } catch (const FieldError& e) {
    result.error = source + ": " + (e.field.empty() ? "" : e.field + ": ") + e.message;
  }
  return result;
}

CourseLoad loadCourseFile(const std::filesystem::path& path, const std::string& source) {
  const std::string shown = source.empty() ? path.string() : source;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    CourseLoad result;
    result.error = shown + ": cannot be read";
    return result;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseCourse(text.str(), shown);
}

namespace {
std::string levelFileName(int levelIndex) {
  const int number = levelIndex + 1;
  return std::string(number < 10 ? "0" : "") + std::to_string(number) + ".json";
}
}  // namespace

std::filesystem::path levelFilePath(int levelIndex) {
  return engine::assetsDirectory() / "levels" / levelFileName(levelIndex);
}

CourseLoad loadLevelCourse(int levelIndex) {
  if (levelIndex < 0 || levelIndex >= kLevelCount) {
    CourseLoad result;
    result.error = "level index " + std::to_string(levelIndex) + ": expected 0 to " + std::to_string(kLevelCount - 1);
    return result;
  }
  // The shipped files do not change while the game runs, and "Game" loads all
  // thirty on every visit: each is read and checked once per run.
  static std::array<std::optional<CourseLoad>, kLevelCount> loaded;
  std::optional<CourseLoad>& slot = loaded[static_cast<size_t>(levelIndex)];
  if (!slot) slot = loadCourseFile(levelFilePath(levelIndex), "assets/levels/" + levelFileName(levelIndex));
  return *slot;
}

}  // namespace game
