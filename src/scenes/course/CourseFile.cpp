/*
 * Turns the JSON text of a course into a CourseFile, or into one message naming the first thing
 * wrong with it. parseFields walks the document top down through FieldReader, and the small
 * helpers below it convert and range-check one value each. A bad value leaves by exception, so the
 * helpers have no error returns, and parseCourse turns that exception into CourseLoad::error. A
 * course that parses must then pass findCourseFault before it is handed out. loadCourseFile puts
 * the file read in front of this, and loadLevelCourse adds a range check and a store of results by
 * level index.
 */
#include "scenes/course/CourseFile.h"

#include <array>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/device/AssetPaths.h"
#include "platform/files/FieldReader.h"
#include "platform/files/JsonText.h"
#include "platform/files/RegularFile.h"
#include "scenes/course/CoursePlayability.h"

namespace game {

using engine::Vec3;
using nlohmann::json;

namespace {

// The shipped courses are a few kilobytes.
constexpr std::size_t kMaxCourseBytes = 1 << 20;
// Caps both the speed of a boost pad and the speed of a racing line point, so a pad cannot ask for
// more than the line may.
constexpr float kMaxRacingSpeed = 80;   // units per second; no car goes faster

using engine::FieldReader;

std::string formatNumber(double v) {
  // The %g form keeps six significant digits and drops trailing zeros, so 0.5 prints as 0.5 and
  // 1e6 as 1e+06; the longest result fits well within 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Course coordinates and sizes: finite and within a size the physics copes with.
float number(const FieldReader& r) {
  const double d = r.number();
  // The test is made on the double, before narrowing: a value like 1e300 is refused here and never
  // reaches the cast, where it would not fit a float.
  if (!std::isfinite(d) || std::fabs(d) > 1e6) r.fail("expected a number within ±1e6, got " + formatNumber(d));
  return static_cast<float>(d);
}

float positiveNumber(const FieldReader& r) {
  const float v = number(r);
  // Tested after narrowing to float, so 1e-60, which is positive as a double but becomes 0 as a
  // float, is refused too.
  if (!(v > 0)) r.fail("expected a positive number, got " + formatNumber(v));
  return v;
}

Vec3 vec3(const FieldReader& r, bool positive = false) {
  if (!r.value().is_array()) r.expected("3 numbers");
  // The count is settled before any element is read, so the loop below can rely on indices 0 to 2.
  // With `positive` set, each of the three must be above 0 on its own.
  if (r.value().size() != 3) r.fail("expected 3 numbers, got " + std::to_string(r.value().size()));
  float c[3];
  for (size_t i = 0; i < 3; ++i) c[i] = positive ? positiveNumber(r.element(i)) : number(r.element(i));
  return {c[0], c[1], c[2]};
}

Vec3 optionalVec3(const FieldReader& r, const char* key) { return r.has(key) ? vec3(r.field(key)) : Vec3{}; }

// Returns 0 to 15, or -1 for any other character, so the caller can test the sign alone.
int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

engine::Color parseColor(const FieldReader& r) {
  const json& value = r.value();
  // Relies on expected() not returning: the lines after each check assume that it passed, first
  // that the value is a string, then that it has all seven characters.
  auto bad = [&] { r.expected("a colour like \"#ff8800\""); };
  if (!value.is_string()) bad();
  const std::string s = value.get<std::string>();
  if (s.size() != 7 || s[0] != '#') bad();
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    // Digit pairs start at 1, 3 and 5, after the #. For "#ff8800" they give 15 * 16 + 15 = 255,
    // then 8 * 16 + 8 = 136, then 0.
    const int high = hexDigit(s[1 + 2 * i]), low = hexDigit(s[2 + 2 * i]);
    if (high < 0 || low < 0) bad();
    rgb[i] = high * 16 + low;
  }
  return engine::Color::rgb(rgb[0], rgb[1], rgb[2]);
}

// In the order of PieceKind.
constexpr const char* kPieceKinds[] = {"box", "ramp", "wedge", "curve", "slope", "loop", "halfpipe", "tunnel", "boost", "hazard"};

PieceKind parseKind(const FieldReader& r) {
  const FieldReader field = r.field("kind");
  const std::string kind = field.text();
  for (size_t i = 0; i < std::size(kPieceKinds); ++i) {
    // The index of the name is the enum value, so "curve" at index 3 becomes PieceKind::Curve. A
    // name inserted out of step with the enum would shift every kind after it.
    if (kind == kPieceKinds[i]) return static_cast<PieceKind>(i);
  }
  // The list of words is written out by hand, so a new kind must be added here as well as to
  // kPieceKinds.
  field.fail("unknown piece " + FieldReader::describe(field.value()) +
             " (expected box, ramp, wedge, curve, slope, loop, halfpipe, tunnel, boost or hazard)");
}

float numberWithin(const FieldReader& r, float low, float high) {
  const float v = number(r);
  // Both ends are allowed. If a caller's low end lies above its high end, no value passes.
  if (v < low || v > high) r.fail("expected " + formatNumber(low) + " to " + formatNumber(high) + ", got " + formatNumber(v));
  return v;
}

// One of a few words, in the order of `values`.
template <class T, size_t N>
T word(const FieldReader& r, const char* const (&names)[N], const T (&values)[N], const char* expected) {
  // N is deduced from both arrays, so a list of names and a list of values of different lengths do
  // not compile.
  const std::string text = r.text();
  for (size_t i = 0; i < N; ++i) {
    if (text == names[i]) return values[i];
  }
  r.expected(expected);
}

Rails parseRails(const FieldReader& r) {
  // Leaving the field out is the one way to ask for no rails; there is no word for it.
  if (!r.has("rails")) return Rails::None;
  static constexpr const char* kNames[] = {"left", "right", "both"};
  static constexpr Rails kValues[] = {Rails::Left, Rails::Right, Rails::Both};
  return word(r.field("rails"), kNames, kValues, "\"left\", \"right\" or \"both\"");
}

// The fields of each kind beyond kind, position, rotation and color.
void parsePieceShape(const FieldReader& r, CoursePiece& piece) {
  // piece.kind must be set before this runs. Each case first lists all the keys its kind may
  // carry, the shared ones included, so a new field has to be added to allowOnly as well as read.
  auto within = [&](const char* key, float low, float high) { return numberWithin(r.field(key), low, high); };
  // An absent field gives 0 without a range check, which suits the present uses because 0 lies
  // within each of their ranges.
  auto optional = [&](const char* key, float low, float high) { return r.has(key) ? within(key, low, high) : 0.0f; };
  auto positive = [&](const char* key) { return positiveNumber(r.field(key)); };
  switch (piece.kind) {
    case PieceKind::Box:
    case PieceKind::Ramp:
    case PieceKind::Wedge:
      r.allowOnly({"kind", "position", "size", "rotation", "color", "rails"});
      piece.size = vec3(r.field("size"), true);
      piece.rails = parseRails(r);
      return;
    case PieceKind::Curve:
      r.allowOnly({"kind", "position", "rotation", "color", "width", "radius", "angle", "bank", "rise", "rails"});
      piece.width = positive("width");
      // Width is read first because it is the lower limit here: a width of 12 allows a radius of
      // 12 to 1000, and a width above 1000 leaves no valid radius.
      piece.radius = within("radius", piece.width, 1000);
      piece.angle = within("angle", -360, 360);
      // 0 lies inside the range just checked, so it needs a test of its own.
      if (piece.angle == 0) r.field("angle").fail("must not be 0 (a straight is a box)");
      piece.bank = optional("bank", -45, 45);
      piece.rise = optional("rise", -100, 100);
      piece.rails = parseRails(r);
      return;
    case PieceKind::Slope:
      r.allowOnly({"kind", "position", "rotation", "color", "width", "length", "rise", "rails"});
      piece.width = positive("width");
      // Must be read before rise, whose limits scale with it: a length of 20 allows a rise of -8
      // to 8.
      piece.length = positive("length");
      // Steeper than this the car's nose digs in where the slope meets the deck.
      piece.rise = within("rise", -0.4f * piece.length, 0.4f * piece.length);
      piece.rails = parseRails(r);
      return;
    case PieceKind::Loop:
      r.allowOnly({"kind", "position", "rotation", "color", "width", "radius", "shift", "rails"});
      piece.width = positive("width");
      piece.radius = within("radius", 4, 100);
      // A width of 10 gives a default shift of 11. A negative shift brings the exit out on the
      // other side, hence the absolute value in the next check.
      piece.shift = r.has("shift") ? number(r.field("shift")) : piece.width + 1;
      // The default is always wider than the road, so this can fail only for a shift written in
      // the file, and the message has a field to point at.
      if (std::fabs(piece.shift) < piece.width) r.field("shift").fail("must be at least the width, or the exit runs into the entry");
      piece.rails = parseRails(r);
      return;
    case PieceKind::HalfPipe:
      r.allowOnly({"kind", "position", "rotation", "color", "width", "length", "wallHeight"});
      piece.width = positive("width");
      piece.length = positive("length");
      piece.wallHeight = within("wallHeight", 1, 30);
      return;
    case PieceKind::Tunnel:
      r.allowOnly({"kind", "position", "rotation", "color", "width", "length", "height", "rails"});
      piece.width = positive("width");
      piece.length = positive("length");
      piece.height = within("height", 3, 50);
      piece.rails = parseRails(r);
      return;
    case PieceKind::Boost:
      r.allowOnly({"kind", "position", "rotation", "color", "width", "length", "speed"});
      piece.width = positive("width");
      piece.length = positive("length");
      piece.speed = within("speed", 1, kMaxRacingSpeed);
      return;
    case PieceKind::Hazard: {
      r.allowOnly({"kind", "position", "rotation", "color", "size", "motion", "axis", "travel", "period", "phase", "arm"});
      piece.size = vec3(r.field("size"), true);
      static constexpr const char* kMotions[] = {"slide", "swing"};
      static constexpr HazardMotion kMotionValues[] = {HazardMotion::Slide, HazardMotion::Swing};
      piece.motion = word(r.field("motion"), kMotions, kMotionValues, "\"slide\" or \"swing\"");
      if (r.has("axis")) piece.axis = vec3(r.field("axis"));
      // The default axis passes, so a failure means the file gave one. The check must come before
      // normalized(), which has no direction to keep in a vector of almost no length; [0, 0, 2]
      // goes on to become [0, 0, 1].
      if (piece.axis.length() < 1e-3f) r.field("axis").fail("must not be [0, 0, 0]");
      piece.axis = piece.axis.normalized();
      // Motion has to be known by now, since it decides the limit: 100 units either side for a
      // slide, 90 degrees for a swing.
      piece.travel = within("travel", 0, piece.motion == HazardMotion::Slide ? 100 : 90);
      piece.period = within("period", 0.5f, 60);
      piece.phase = optional("phase", 0, 1);
      // Required for a swing; a slide leaves arm at 0.
      if (piece.motion == HazardMotion::Swing) piece.arm = positive("arm");
      return;
    }
  }
}

CourseVolume parseVolume(const FieldReader& r) {
  r.allowOnly({"position", "size", "rotation"});
  // Braced values are evaluated left to right, so a volume with several faults reports position
  // first, then size, then rotation.
  return {vec3(r.field("position")), vec3(r.field("size"), true), optionalVec3(r, "rotation")};
}

std::vector<CourseVolume> parseVolumes(const FieldReader& top, const char* key, size_t minimum) {
  std::vector<CourseVolume> volumes;
  // A minimum of 0 also makes the key itself optional. With a higher minimum an absent key goes on
  // to field(), which has to report it.
  if (minimum == 0 && !top.has(key)) return volumes;
  const FieldReader list = top.field(key);
  const size_t count = list.list(minimum);
  volumes.reserve(count);
  for (size_t i = 0; i < count; ++i) volumes.push_back(parseVolume(list.element(i)));
  return volumes;
}

ParTimes parsePar(const FieldReader& r) {
  r.allowOnly({"gold", "silver", "bronze"});
  const ParTimes par{positiveNumber(r.field("gold")), positiveNumber(r.field("silver")), positiveNumber(r.field("bronze"))};
  // Equal times are refused as well: gold 60 with silver 60 fails on silver. Each fault is
  // reported on the slower medal of the pair.
  if (!(par.gold < par.silver)) r.field("silver").fail("expected more than gold (" + formatNumber(par.gold) + "), got " + formatNumber(par.silver));
  if (!(par.silver < par.bronze)) r.field("bronze").fail("expected more than silver (" + formatNumber(par.silver) + "), got " + formatNumber(par.bronze));
  return par;
}

CourseFile parseFields(const FieldReader& top) {
  top.allowOnly({"format", "name", "description", "par", "timeLimit", "start", "finish", "pieces", "checkpoints", "respawnVolumes",
                 "slowMotionZones", "fires", "fireOuts", "cameraShakes", "racingLine"});
  CourseFile course;
  const FieldReader format = top.field("format");
  // Compared as a float, so 1.5 is refused rather than cut down to 1. Only a number above kFormat
  // gets the remark about a newer game.
  if (const float version = number(format); version != 1 && version != CourseFile::kFormat) {
    format.fail("expected 1 to " + std::to_string(CourseFile::kFormat) + ", got " + FieldReader::describe(format.value()) +
                (version > CourseFile::kFormat ? " (a newer game wrote this file)" : ""));
  }
  course.name = top.field("name").text();
  if (course.name.empty()) top.field("name").fail("must not be empty");
  if (top.has("description")) course.description = top.field("description").text();
  if (top.has("par")) course.par = parsePar(top.field("par"));
  course.timeLimit = positiveNumber(top.field("timeLimit"));

  const FieldReader start = top.field("start");
  start.allowOnly({"position", "yaw"});
  course.startPosition = vec3(start.field("position"));
  course.startYaw = start.has("yaw") ? number(start.field("yaw")) : 0.0f;

  course.finish = parseVolume(top.field("finish"));

  const FieldReader pieces = top.field("pieces");
  const size_t pieceCount = pieces.list(1);
  course.pieces.reserve(pieceCount);
  for (size_t i = 0; i < pieceCount; ++i) {
    const FieldReader r = pieces.element(i);
    CoursePiece piece;
    piece.kind = parseKind(r);
    // Needs the kind from the line above. It also checks the allowed keys, so an unknown key is
    // reported before a missing position.
    parsePieceShape(r, piece);
    piece.position = vec3(r.field("position"));
    piece.rotation = optionalVec3(r, "rotation");
    if (r.has("color")) piece.color = parseColor(r.field("color"));
    course.pieces.push_back(piece);
  }

  // Checkpoints and respawn volumes need at least one entry each; the four lists after them may be
  // left out.
  course.checkpoints = parseVolumes(top, "checkpoints", 1);
  course.respawnVolumes = parseVolumes(top, "respawnVolumes", 1);
  course.slowMotionZones = parseVolumes(top, "slowMotionZones", 0);
  course.fires = parseVolumes(top, "fires", 0);
  course.fireOuts = parseVolumes(top, "fireOuts", 0);
  course.cameraShakes = parseVolumes(top, "cameraShakes", 0);

  const FieldReader line = top.field("racingLine");
  // Two points are the least that give the line a last heading, which findCourseFault follows to
  // look for the run-off.
  const size_t pointCount = line.list(2);
  course.racingLine.reserve(pointCount);
  for (size_t i = 0; i < pointCount; ++i) {
    const FieldReader r = line.element(i);
    r.allowOnly({"position", "speed"});
    RacingPoint point{vec3(r.field("position")), positiveNumber(r.field("speed"))};
    if (point.speed > kMaxRacingSpeed) {
      r.field("speed").fail("expected at most " + formatNumber(kMaxRacingSpeed) + ", got " + formatNumber(point.speed));
    }
    course.racingLine.push_back(point);
  }
  return course;
}

}  // namespace

CourseLoad parseCourse(std::string_view text, const std::string& source) {
  CourseLoad result;
  // Broken JSON comes back as a value with a problem text and not as an exception, so it is dealt
  // with before the try block.
  const engine::JsonText root = engine::parseJson(text);
  if (!root.ok()) {
    result.error = FieldReader::message(source, "", root.problem);
    return result;
  }
  try {
    CourseFile course = parseFields(FieldReader(root.value, source));
    course.source = source;
    // The fault text carries no file name, so source is put in front here. The reader was given
    // source at the start, and its messages are used as they are.
    if (std::string fault = findCourseFault(course); !fault.empty()) {
      result.error = source + ": " + fault;
      return result;
    }
    // Set only once both stages have passed, so a CourseLoad that tests true holds a course that
    // can be played.
    result.course = std::move(course);
  } catch (const engine::FileError& e) {
    result.error = e.what();
  }
  return result;
}

CourseLoad loadCourseFile(const std::filesystem::path& path, const std::string& source) {
  const std::string shown = source.empty() ? path.string() : source;
  const engine::FileText read = engine::readRegularFile(path, kMaxCourseBytes);
  // Any status but Read ends in an error: an absent file gets a fixed text, and the rest pass on
  // the problem reported by the read.
  if (read.status == engine::FileText::Status::Read) return parseCourse(read.text, shown);
  CourseLoad result;
  result.error = shown + ": " + (read.status == engine::FileText::Status::Absent ? "cannot be read" : read.problem);
  return result;
}

namespace {
std::string levelFileName(int levelIndex) {
  const int number = levelIndex + 1;
  // Index 6 gives 07.json and index 9 gives 10.json.
  return std::string(number < 10 ? "0" : "") + std::to_string(number) + ".json";
}
}  // namespace

std::filesystem::path levelFilePath(int levelIndex) {
  return engine::assetsDirectory() / "levels" / levelFileName(levelIndex);
}

CourseLoad loadLevelCourse(int levelIndex) {
  // Must come before the table below is indexed. levelFilePath does no such check and builds a
  // name for any index.
  if (levelIndex < 0 || levelIndex >= kLevelCount) {
    CourseLoad result;
    result.error = "level index " + std::to_string(levelIndex) + ": expected 0 to " + std::to_string(kLevelCount - 1);
    return result;
  }
  // The shipped files do not change while the game runs, and "Game" loads all
  // thirty on every visit: each is read and checked once per run.
  static std::array<std::optional<CourseLoad>, kLevelCount> loaded;
  std::optional<CourseLoad>& slot = loaded[static_cast<size_t>(levelIndex)];
  // A failed load fills the slot too, so a bad file keeps its first error for the whole run and is
  // not read again.
  if (!slot) slot = loadCourseFile(levelFilePath(levelIndex), "assets/levels/" + levelFileName(levelIndex));
  // Returned by value: the caller gets a copy and may change it without touching the stored
  // course.
  return *slot;
}

}  // namespace game
