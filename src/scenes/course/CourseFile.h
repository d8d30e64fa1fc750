#pragma once
// A level's course as its file describes it: the pieces the car drives on, the
// markers and trigger volumes placed on them, and the racing line the autopilot
// follows. The format is documented in assets/levels/README.md.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace game {

enum class PieceKind {
  Box,    // a flat deck or block
  Ramp,   // a wedge whose top climbs along the piece's forward (+z): a kicker
  Wedge,  // a wedge whose top falls along the piece's forward: a landing or a drop
};

struct CoursePiece {
  PieceKind kind = PieceKind::Box;
  engine::Vec3 position;
  engine::Vec3 size;
  engine::Vec3 rotation;  // Euler degrees
  std::optional<engine::Color> color;  // the kind's colour when absent
};

// A box-shaped trigger volume (checkpoint, respawn volume, zone, fire, ...).
struct CourseVolume {
  engine::Vec3 position;
  engine::Vec3 size;
  engine::Vec3 rotation;  // Euler degrees
};

struct RacingPoint {
  engine::Vec3 position;
  float speed = 0;  // the speed to hold when passing here, units per second
};

// Times to beat for the medals, in seconds of run time; gold < silver < bronze.
struct ParTimes {
  float gold = 0, silver = 0, bronze = 0;
};

struct CourseFile {
  static constexpr int kFormat = 1;

  std::string source;  // the file it came from, for messages
  std::string name;
  std::string description;  // one line shown under the name
  std::optional<ParTimes> par;
  float timeLimit = 0;  // game seconds the autopilot may take to finish
  engine::Vec3 startPosition;  // on the road surface
  float startYaw = 0;          // degrees
  CourseVolume finish;
  std::vector<CoursePiece> pieces;
  std::vector<CourseVolume> checkpoints;
  std::vector<CourseVolume> respawnVolumes;
  std::vector<CourseVolume> slowMotionZones;
  std::vector<CourseVolume> fires;
  std::vector<CourseVolume> fireOuts;
  std::vector<CourseVolume> cameraShakes;
  std::vector<RacingPoint> racingLine;
};

// A loaded course or the one error that stopped it, as
// "assets/levels/07.json: pieces[3].size: expected 3 numbers, got 2".
struct CourseLoad {
  std::optional<CourseFile> course;
  std::string error;
  explicit operator bool() const { return course.has_value(); }
};

// Reads and validates a course file. Never throws: every failure, from a missing
// file to a course the car cannot finish, comes back as the error.
CourseLoad loadCourseFile(const std::filesystem::path& path, const std::string& source = {});
// The same for text already in memory; `source` names it in messages.
CourseLoad parseCourse(std::string_view text, const std::string& source);

// Checks a parsed course for what would make it unplayable (a start in mid-air,
// a finish off the racing line, a fall with nothing to catch it). Returns the
// error message without the file name, or an empty string.
std::string findCourseFault(const CourseFile& course);

inline constexpr int kLevelCount = 30;
// Where level index 0..29 lives: <assets>/levels/01.json ... 30.json.
std::filesystem::path levelFilePath(int levelIndex);
// Level index 0..29, read and checked on the first call and remembered for the
// rest of the run; messages name it "assets/levels/NN.json".
CourseLoad loadLevelCourse(int levelIndex);

}  // namespace game
