/*
 * Gives a course its look: sky, light and fog, the drawn roads, the lit edges and the scenery
 * around it. addWorld sets the sky at once but only records the theme, seed and bounds in a
 * CourseScenery on the root; the drawing waits for paint or sketch. paint merges the road pieces
 * into one mesh per colour and hands mesh colliders their triangles, while sketch gives each piece
 * a renderer of its own. The two share one flag, so the first call decides and later calls do
 * nothing. The lists roads and litEdges must be filled before that call, which empties them.
 */
#include "scenes/course/CourseTheme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/WorldLook.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshRenderer.h"
#include "scenes/course/PieceMeshes.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// One row per band of levels, in playing order. The values are matched to the members of
// CourseTheme by position, so a member added in the middle shifts all that follow. Where islands
// or towers are off, their colours are left empty.
constexpr CourseTheme kThemes[] = {
    {"day", Color::rgb(70, 140, 230), Color::rgb(190, 225, 250), {0.4f, -1.0f, 0.3f}, Color::rgb(255, 245, 225),
     Color::rgb(107, 117, 140), true, 140, 900, Color::rgb(34, 88, 140),
     {Color::rgb(58, 120, 228), Color::rgb(150, 96, 226)}, Color::rgb(255, 138, 28), Color::rgb(255, 208, 40),
     false, {}, Color::rgb(250, 252, 255), true, Color::rgb(96, 170, 80), Color::rgb(150, 120, 90), false, {}, {}},
    {"sunset", Color::rgb(64, 52, 128), Color::rgb(255, 156, 96), {-0.75f, -0.4f, 0.55f}, Color::rgb(255, 176, 120),
     Color::rgb(122, 92, 118), true, 120, 800, Color::rgb(96, 62, 108),
     {Color::rgb(222, 90, 74), Color::rgb(128, 76, 168)}, Color::rgb(255, 196, 60), Color::rgb(255, 232, 130),
     false, {}, Color::rgb(255, 200, 190), true, Color::rgb(120, 110, 80), Color::rgb(120, 80, 80), false, {}, {}},
    {"night", Color::rgb(6, 10, 30), Color::rgb(30, 40, 78), {0.3f, -1.0f, -0.4f}, Color::rgb(96, 112, 170),
     Color::rgb(44, 50, 78), false, 90, 650, Color::rgb(10, 14, 32),
     {Color::rgb(52, 64, 104), Color::rgb(74, 60, 116)}, Color::rgb(0, 200, 220), Color::rgb(120, 230, 255),
     true, Color::rgb(255, 170, 40), Color::rgb(70, 80, 120), false, {}, {}, true, Color::rgb(28, 32, 52),
     Color::rgb(255, 80, 60)},
};

// Three themes of 10 levels cover the 30 levels exactly.
constexpr int kLevelsPerTheme = 10;
constexpr float kEdgeGlow = 2.6f;  // bright enough to read as lit in the dark, not so bright it turns white
// Set in the cube from which both the tower beacons and the lit floors are made.
constexpr float kBeaconGlow = 9;
constexpr int kClouds = 14;
constexpr int kIslands = 6;
constexpr int kTowers = 18;

// The same scattering on every run, seeded by the course's name.
class Scatter {
 public:
  explicit Scatter(const std::string& seed) {
    // The cast to an unsigned byte makes a name with non-ASCII characters give the same seed
    // whether char is signed or not.
    for (char c : seed) state_ = (state_ ^ static_cast<std::uint8_t>(c)) * 16777619u;
  }
  float next(float low, float high) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Uses the low 24 bits, as many as a float holds exactly, to pick a point from low to high.
    // Each call moves the state on, so an extra call anywhere changes everything placed after it.
    return low + (high - low) * static_cast<float>(state_ & 0xffffff) / static_cast<float>(0xffffff);
  }

 private:
  std::uint32_t state_ = 2166136261u;
};

struct Extent {
  // Starts inside out, so the first point added becomes both corners. Course coordinates stay
  // within 1e6, well inside these starting values.
  Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  void add(Vec3 p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  Vec3 centre() const { return (low + high) * 0.5f; }
};

GameObject& shape(GameObject& parent, const char* name, engine::MeshShape kind, Vec3 at, Vec3 size, Color color) {
  GameObject& o = parent.engine().createObject(name, &parent);
  o.transform().setLocalPosition(at);
  auto& mesh = o.addComponent<engine::MeshRenderer>();
  mesh.shape = kind;
  // The size goes to the renderer and the object's own scale is left alone.
  mesh.size = size;
  mesh.color = color;
  return o;
}

// Adds a glowing box (a window band or a beacon) to a mesh of many: each is
// too small to be worth a draw call of its own.
void addGlowing(engine::TriangleMesh& into, const engine::TriangleMesh& cube, Vec3 at, Vec3 size) {
  // Taken before any vertex is added, because the cube's indices count from 0: if 24 vertices are
  // already in the mesh, its index 0 has to become 24.
  const auto first = static_cast<std::uint32_t>(into.positions.size());
  for (size_t i = 0; i < cube.positions.size(); ++i) {
    into.positions.push_back(at + engine::scale(cube.positions[i], size));
    into.normals.push_back(cube.normals[i]);  // the cube's faces stay square to the axes
  }
  for (std::uint32_t index : cube.indices) into.indices.push_back(first + index);
}

// A point far out from the course, in a ring between `near` and `far` of its middle.
Vec3 farOut(Scatter& r, const Extent& e, float near, float far, float y) {
  const float angle = r.next(0, 6.2831853f), distance = r.next(near, far);
  const Vec3 c = e.centre();
  // Half the longer side is added to the distance, so `near` and `far` count from a circle of that
  // radius. A course 200 by 80 has a reach of 100, and a `near` of 180 then means at least 280
  // from the centre.
  const float reach = std::max(e.high.x - e.low.x, e.high.z - e.low.z) * 0.5f;
  return {c.x + std::sin(angle) * (reach + distance), y, c.z + std::cos(angle) * (reach + distance)};
}

void addLook(GameObject& root, const CourseTheme& t) {
  auto& look = root.addComponent<engine::WorldLook>();
  look.skyTop = t.skyTop;
  look.skyHorizon = t.skyHorizon;
  look.lightDirection = t.lightDirection;
  look.light = t.light;
  look.ambient = t.ambient;
  look.showSun = t.sun;
  look.fogStart = t.fogStart;
  look.fogEnd = t.fogEnd;
  look.showGround = true;
  // Islands and towers are placed with their bases at 0 too, so changing this height means moving
  // them as well.
  look.groundHeight = 0;
  look.groundColor = t.ground;
  look.groundTile = 0;
}

// Appends `mesh` as placed by `object` (a child of the course root) in the root's frame.
void appendPlaced(engine::TriangleMesh& into, const engine::TriangleMesh& mesh, const GameObject& object) {
  // Only the local position and rotation are used, which is why the object must be a direct child
  // of the root; a scale on it would be ignored. Points are turned first and then moved, and
  // normals are only turned.
  const Vec3 at = object.transform().localPosition();
  const engine::Quat turn = object.transform().localRotation();
  const auto first = static_cast<std::uint32_t>(into.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    into.positions.push_back(at + turn * mesh.positions[i]);
    into.normals.push_back(turn * mesh.normals[i]);
  }
  for (std::uint32_t index : mesh.indices) into.indices.push_back(first + index);
}

void addDrawing(GameObject& root, const char* name, std::shared_ptr<engine::TriangleMesh> mesh, Color color) {
  // Nothing to draw means no object at all, so callers can pass a mesh that stayed empty without
  // checking.
  if (mesh->indices.empty()) return;
  GameObject& o = root.engine().createObject(name, &root);
  auto& drawing = o.addComponent<engine::MeshRenderer>();
  drawing.mesh = std::move(mesh);
  drawing.color = color;
}
}  // namespace

const CourseTheme& themeForLevel(int levelIndex) {
  // Integer division gives 0 for levels 0 to 9, 1 for 10 to 19 and 2 for 20 to 29. The clamp keeps
  // other indices in the table: 35 gives 3 and is brought back to 2, and negative ones give the
  // first row.
  const int band = std::clamp(levelIndex / kLevelsPerTheme, 0, static_cast<int>(std::size(kThemes)) - 1);
  return kThemes[band];
}

// The day row must stay first in the table for this to hold.
const CourseTheme& dayTheme() { return kThemes[0]; }

CourseScenery& addWorld(GameObject& root, const CourseFile& course, const CourseTheme& theme) {
  addLook(root, theme);
  Extent e;
  // Only positions count, not sizes, so the far end of a long road enters the bounds through the
  // racing line. At least one point is needed, or the bounds stay inside out; a parsed course has
  // a piece and two line points.
  for (const CoursePiece& p : course.pieces) e.add(p.position);
  for (const RacingPoint& p : course.racingLine) e.add(p.position);
  auto& scenery = root.addComponent<CourseScenery>();
  // Kept as a pointer, so the theme must outlive the scenery. The rows of kThemes last for the
  // whole run.
  scenery.theme = &theme;
  scenery.seed = course.name;
  scenery.low = e.low;
  scenery.high = e.high;
  return scenery;
}

void CourseScenery::paint() {
  if (painted_) return;
  painted_ = true;
  addRoads();
  addLitEdges();
  // Without a theme the roads are still drawn, but there is neither scenery nor edge lighting.
  if (theme) addScenery(gameObject().engine().createObject("Scenery", &gameObject()));
}

void CourseScenery::sketch() {
  if (painted_) return;
  painted_ = true;
  // Unlike addRoads, this leaves colliders as they are, so a sketched course is for looking at.
  addRoadShapes();
  addLitEdges();
  if (theme) addScenery(gameObject().engine().createObject("Scenery", &gameObject()));
}

void CourseScenery::addRoadShapes() {
  for (const Drawn& d : roads) {
    if (!d.object) continue;
    auto& drawing = d.object->addComponent<engine::MeshRenderer>();
    drawing.color = d.color;
    // A null mesh marks a piece with a plain shape: a box is drawn as a box and any other such
    // piece as a wedge of the piece's size.
    if (engine::SharedMesh mesh = buildPieceMesh(d.piece)) {
      drawing.mesh = std::move(mesh);
    } else {
      drawing.shape = d.piece.kind == PieceKind::Box ? engine::MeshShape::Box : engine::MeshShape::Wedge;
      drawing.size = d.piece.size;
    }
  }
  roads.clear();
}

void CourseScenery::addRoads() {
  // Kept in the order the colours first appear. Pieces coloured red, blue, red end up as two
  // objects, the first holding both red pieces.
  std::vector<std::pair<Color, std::shared_ptr<engine::TriangleMesh>>> byColor;
  for (const Drawn& d : roads) {
    if (!d.object) continue;
    // A road drawn from triangles drives on the same triangles; a box's deck is only drawn.
    engine::SharedMesh mesh = buildPieceMesh(d.piece);
    if (mesh) {
      // The collider shares the mesh in the piece's own frame; the drawing below gets a copy moved
      // into the root's frame.
      if (auto* collider = d.object->getComponent<engine::MeshCollider>()) collider->mesh = mesh;
    } else {
      // The result is dereferenced below, so a piece put in `roads` must have either a piece mesh
      // or a deck mesh.
      mesh = buildDeckMesh(d.piece);
    }
    auto same = std::find_if(byColor.begin(), byColor.end(), [&](const auto& entry) { return entry.first == d.color; });
    // Inserting may move the vector's storage, so the iterator is taken again from the result.
    if (same == byColor.end()) same = byColor.insert(byColor.end(), {d.color, std::make_shared<engine::TriangleMesh>()});
    appendPlaced(*same->second, *mesh, *d.object);
  }
  for (auto& [color, mesh] : byColor) addDrawing(gameObject(), "Roads", mesh, color);
  roads.clear();
}

void CourseScenery::addLitEdges() {
  auto lights = std::make_shared<engine::TriangleMesh>();
  for (const Drawn& d : litEdges) {
    if (!d.object) continue;
    // Pieces without strips give null and are skipped. The rest merge into one mesh, so all the
    // lit edges make a single object.
    if (engine::SharedMesh strips = buildEdgeLights(d.piece, kEdgeGlow)) appendPlaced(*lights, *strips, *d.object);
  }
  if (theme) addDrawing(gameObject(), "EdgeLights", lights, theme->edgeLight);
  litEdges.clear();
}

void CourseScenery::addScenery(GameObject& scenery) {
  const CourseTheme& t = *theme;
  // The two corners saved by addWorld are enough to rebuild the bounds that farOut needs.
  Extent e;
  e.add(low);
  e.add(high);
  Scatter r(seed);
  // Clouds drift well below the road, where a fall would go, and off to the sides.
  for (int i = 0; i < kClouds; ++i) {
    // With the lowest point of the course at 60, cloud centres fall between 12 and 42, and up to
    // 160 units outside its sides.
    const Vec3 at{r.next(e.low.x - 160, e.high.x + 160), r.next(e.low.y - 48, e.low.y - 18), r.next(e.low.z - 160, e.high.z + 160)};
    for (int puff = 0; puff < 2; ++puff) {
      // One width serves both horizontal sides, with the depth at 0.6 to 1 times it, so no puff
      // becomes a long strip.
      const float w = r.next(14, 30);
      shape(scenery, "Cloud", engine::MeshShape::Sphere, at + Vec3{r.next(-12, 12), r.next(-1.5f, 1.5f), r.next(-10, 10)},
            {w, r.next(4, 8), w * r.next(0.6f, 1.0f)}, t.cloud);
    }
  }
  if (t.islands) {
    for (int i = 0; i < kIslands; ++i) {
      const float w = r.next(60, 140), h = r.next(10, 30);
      const Vec3 at = farOut(r, e, 180, 520, 0);
      GameObject& cliff = shape(scenery, "Island", engine::MeshShape::Cylinder, at + Vec3{0, h * 0.5f, 0}, {h, w, w}, t.cliff);
      // The quarter turn about the forward axis stands the cylinder's x side upright, which is why
      // its height comes first in the size above.
      cliff.transform().setLocalRotation(engine::Quat::angleAxis(90, Vec3::forward()));
      // Centred on the top of the cliff and 2 percent wider, so the grass covers the rim.
      shape(scenery, "IslandTop", engine::MeshShape::Sphere, at + Vec3{0, h, 0}, {w * 1.02f, r.next(12, 26), w * 1.02f}, t.grass);
    }
  }
  if (t.towers) {
    const engine::SharedMesh cube = buildGlowingCube(kBeaconGlow);
    auto beacons = std::make_shared<engine::TriangleMesh>(), windows = std::make_shared<engine::TriangleMesh>();
    // Bands start at 30 percent of the height and stop 4 units short of the roof: a tower of 100
    // has them from 30 to below 96, at uneven gaps of 12 to 26. They are 0.4 wider than the tower,
    // so they stand 0.2 clear of each wall and are not hidden in it.
    for (int i = 0; i < kTowers; ++i) {
      const float w = r.next(10, 22), h = r.next(60, 150);
      const Vec3 at = farOut(r, e, 120, 420, 0);
      shape(scenery, "Tower", engine::MeshShape::Box, at + Vec3{0, h * 0.5f, 0}, {w, h, w}, t.tower);
      // The beacon is 3 high, so a centre 1.5 above the roof sets it down exactly on top.
      addGlowing(*beacons, *cube, at + Vec3{0, h + 1.5f, 0}, {3, 3, 3});
      // Lit floors as bands round the tower.
      for (float y = h * 0.3f; y < h - 4; y += r.next(12, 26)) addGlowing(*windows, *cube, at + Vec3{0, y, 0}, {w + 0.4f, 0.8f, w + 0.4f});
    }
    // Beacons and lit floors of all the towers are drawn as one object each, added only after the
    // loop has filled both meshes.
    addDrawing(scenery, "Beacons", beacons, t.beacon);
    addDrawing(scenery, "LitFloors", windows, t.edgeLight);
  }
}

}  // namespace game
