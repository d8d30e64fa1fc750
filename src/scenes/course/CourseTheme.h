#pragma once
// The three looks of the tour, by band of levels: day over the sea (1-10),
// sunset (11-20) and night among lit towers with lit road edges (21-30). A
// theme colours the decks and sets the sky, light and fog; the scenery around
// and below a course is made from the course's own extent, the same each run.
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "scenes/course/CourseFile.h"

namespace game {

struct CourseTheme {
  const char* name;
  engine::Color skyTop, skyHorizon;
  engine::Vec3 lightDirection;
  engine::Color light, ambient;
  bool sun;
  float fogStart, fogEnd;
  engine::Color ground;  // the sea or cloud floor far below
  engine::Color decks[2], ramp, wedge;
  bool edgeLights;       // the road's edges shine
  engine::Color edgeLight;
  engine::Color cloud;
  bool islands;          // far islands (by day and at sunset)
  engine::Color grass, cliff;
  bool towers;           // far towers with beacons (by night)
  engine::Color tower, beacon;
};

const CourseTheme& themeForLevel(int levelIndex);
const CourseTheme& dayTheme();

// On a course's root: the course's sky (a WorldLook beside it, so it shows
// while the course is on) and, when the course is first switched on, what only
// a played course needs drawn: its roads painted in tiles, lit edges by night,
// and the scenery, clouds below and islands or towers far out. The thirty
// courses of the "Game" scene so cost nothing to draw until one is played. The
// roads of one colour are drawn as one mesh: a draw call each is what software
// GL cannot afford.
class CourseScenery : public engine::Component {
 public:
  const CourseTheme* theme = nullptr;
  std::string seed;                  // scatters the scenery the same way every run
  engine::Vec3 low{}, high{};        // the course's extent in its root's frame
  struct Drawn {
    engine::Handle<engine::GameObject> object;  // a child of the root, placed as the piece
    CoursePiece piece;
    engine::Color color;
  };
  std::vector<Drawn> roads;     // what the car drives on, drawn on first use
  std::vector<Drawn> litEdges;  // road pieces whose edges shine (night)

  void awake() override { paint(); }
  // Builds what the course draws once it is on (once only).
  void paint();
  // What a small picture of the course needs, for a course that stays off: each road
  // drawn whole in its colour instead of in painted tiles, which would cost megabytes of
  // triangles a picture cannot show. Instead of paint(), once only.
  void sketch();

 private:
  bool painted_ = false;
  void addRoads();
  void addRoadShapes();
  void addLitEdges();
  void addScenery(engine::GameObject& parent);
};

// Sets up the course's sky and its CourseScenery on `root`; the builder then lists its decks.
CourseScenery& addWorld(engine::GameObject& root, const CourseFile& course, const CourseTheme& theme);

}  // namespace game
