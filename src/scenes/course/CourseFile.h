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
#include "platform/physics/TriangleMesh.h"

namespace game {

enum class PieceKind {
  Box,    // a flat deck or block
  Ramp,   // a wedge whose top climbs along the piece's forward (+z): a kicker
  Wedge,  // a wedge whose top falls along the piece's forward: a landing or a drop
  // Roads drawn from triangles, placed by their entry: `position` is the middle
  // of the road's start on its surface, `rotation` its heading there.
  Curve,     // an arc of `radius` turning `angle` degrees (+ right), banked up to `bank`
  Slope,     // a straight of `length` climbing `rise`, level at both ends
  Loop,      // a vertical loop of `radius`, coming out `shift` to the side
  HalfPipe,  // a straight of `length` with curved walls `wallHeight` high on both sides
  Tunnel,    // a straight of `length` under an arched roof `height` above the road
  Boost,     // a pad on the road: a car crossing it is sped up to `speed` along it
  Hazard,    // a block of `size` that slides or swings, in step with game time
};

// Which long edges of a road carry a guard rail.
enum class Rails { None, Left, Right, Both };

enum class HazardMotion { Slide, Swing };

struct CoursePiece {
  PieceKind kind = PieceKind::Box;
  engine::Vec3 position;
  engine::Vec3 size;      // box, ramp, wedge, hazard
  engine::Vec3 rotation;  // Euler degrees
  std::optional<engine::Color> color;  // the kind's colour when absent
  Rails rails = Rails::None;
  float width = 0;        // roads and boost pads, across
  float length = 0;       // slope, half-pipe, tunnel, boost pad
  float radius = 0;       // curve, loop
  float angle = 0;        // curve: degrees, positive turns right
  float bank = 0;         // curve: degrees at the middle, the inside edge lower
  float rise = 0;         // curve, slope: height gained from entry to exit
  float shift = 0;        // loop: sideways offset of the exit from the entry
  float wallHeight = 0;   // half-pipe
  float height = 0;       // tunnel: roof above the road
  float speed = 0;        // boost pad: units per second
  HazardMotion motion = HazardMotion::Slide;
  engine::Vec3 axis{1, 0, 0};  // hazard: the slide direction or the swing's pivot axis (piece frame)
  float travel = 0;       // hazard: units either side (slide) or degrees either side (swing)
  float period = 0;       // hazard: seconds for one full cycle
  float phase = 0;        // hazard: 0..1, where in its cycle it is at game time 0
  float arm = 0;          // hazard swing: from the pivot (position) down to the block's centre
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
  // Format 2 added the pieces drawn from triangles, boost pads, hazards and
  // rails; format 1 files still load.
  static constexpr int kFormat = 2;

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


inline constexpr int kLevelCount = 30;
// Where level index 0..29 lives: <assets>/levels/01.json ... 30.json.
std::filesystem::path levelFilePath(int levelIndex);
// Level index 0..29, read and checked on the first call and remembered for the
// rest of the run; messages name it "assets/levels/NN.json".
CourseLoad loadLevelCourse(int levelIndex);

}  // namespace game
