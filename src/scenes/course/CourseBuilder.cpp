/*
 * Turns a loaded course description into objects under one root, which is switched off first and
 * handed back that way. Scenery and racing line go onto the root, then the pieces are built, then
 * the start, the finish and the trigger volumes. Pieces that need drawing or lit edges are queued
 * in the scenery along with their object, so the scenery has to exist before the first piece. Game
 * behaviour is not added here directly: each marker and volume is passed to an optional callback
 * once its own shape is in place.
 */
#include "scenes/course/CourseBuilder.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/course/CourseTheme.h"
#include "scenes/course/MovingHazard.h"
#include "scenes/course/PieceMeshes.h"
#include "scenes/course/RacingLine.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::MeshShape;
using engine::Quat;
using engine::Vec3;

namespace {

// Decks, kickers and landings take their theme's colours; the rest is the same by day and night.
constexpr Color kStuntColor = Color::rgb(236, 64, 96);
constexpr Color kBoostColor = Color::rgb(20, 230, 210);
constexpr Color kBoostArrow = Color::rgb(250, 255, 255);
constexpr Color kHazardColor = Color::rgb(230, 40, 40);
constexpr float kBoostReach = 1.5f;  // how high over the pad a car still gets the boost
constexpr float kRailHeight = 0.9f;
constexpr float kRailWidth = 0.3f;
constexpr float kNarrowestRoad = 2;
constexpr Color kCheckpointColor = Color::rgb(255, 214, 0);
constexpr Color kFinishColors[] = {Color::rgb(20, 20, 24), Color::rgb(250, 250, 250)};
constexpr Color kStartLineColor = Color::rgb(250, 250, 250);
constexpr Color kFireGlow = Color::rgb(255, 90, 20, 0.55f);
constexpr Color kWaterColor = Color::rgb(40, 170, 255, 0.8f);

constexpr float kFireRate = 120;         // flames per second
constexpr float kFireAboveFloor = 0.1f;  // clear of the deck the fire burns on

constexpr float kPostWidth = 0.4f;
constexpr float kBannerHeight = 0.8f;
constexpr float kBannerClearance = 3.5f;  // above the volume: the chase camera passes under it

// Creates objects under one course root. It holds references only, so engine and root must outlive
// it.
class CourseObjects {
 public:
  CourseObjects(engine::Engine& engine, GameObject& root) : engine_(engine), root_(root) {}

  // Position and rotation (Euler angles) are local to the parent, or to the root when none is
  // given, so a course stays in one piece wherever its root stands.
  GameObject& create(std::string name, const Vec3& position, const Vec3& rotation, GameObject* parent = nullptr) {
    GameObject& o = engine_.createObject(std::move(name), parent ? parent : &root_);
    o.transform().setLocalPosition(position);
    if (!(rotation == Vec3{})) o.transform().setLocalRotation(Quat::euler(rotation));
    return o;
  }

  // A trigger volume object, named kind + number.
  GameObject& volume(const char* kind, size_t index, const CourseVolume& v) {
    // Names count from one while the index counts from zero: index 0 of "Checkpoint" becomes
    // "Checkpoint1".
    GameObject& o = create(kind + std::to_string(index + 1), v.position, v.rotation);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = v.size;
    box.isTrigger = true;
    return o;
  }

  // Something to see that the car drives through: no collider.
  void decoration(GameObject& parent, const char* name, MeshShape shape, Vec3 position, Vec3 size, Color color) {
    GameObject& o = create(name, position, {}, &parent);
    auto& mesh = o.addComponent<engine::MeshRenderer>();
    mesh.shape = shape;
    mesh.size = size;
    mesh.color = color;
  }

  // Two posts beside a volume and a banner high over it.
  void gate(GameObject& parent, Vec3 size, Color post, Color banner) {
    // The posts stand on the volume's floor and end level with the banner's top. For a volume 4
    // high, postHeight is 4 + 3.5 + 0.8 = 8.3 and y is -2 + 4.15 = 2.15, so they run from -2 to
    // 6.3; the banner is centred at 5.9 and fills 5.5 to 6.3.
    const float postHeight = size.y + kBannerClearance + kBannerHeight;
    // Half the width plus a whole post width leaves a gap of 0.2 between the volume's side and the
    // post. The posts' outer faces are then size.x + 1.2 apart, which is why the banner is three
    // post widths wider than the volume.
    const float x = size.x * 0.5f + kPostWidth;
    const float y = -size.y * 0.5f + postHeight * 0.5f;
    decoration(parent, "PostLeft", MeshShape::Box, {-x, y, 0}, {kPostWidth, postHeight, kPostWidth}, post);
    decoration(parent, "PostRight", MeshShape::Box, {x, y, 0}, {kPostWidth, postHeight, kPostWidth}, post);
    decoration(parent, "Banner", MeshShape::Box, {0, size.y * 0.5f + kBannerClearance + kBannerHeight * 0.5f, 0},
               {size.x + 3 * kPostWidth, kBannerHeight, kPostWidth}, banner);
  }

 private:
  engine::Engine& engine_;
  GameObject& root_;
};

// Attachments are optional, and calling an empty std::function would throw, so unset ones are
// skipped.
template <class F, class... Args>
void call(const F& f, Args&... args) {
  if (f) f(args...);
}

// A colour given in the piece itself wins over its kind's.
Color pieceColor(const CoursePiece& piece, size_t index, const CourseTheme& theme) {
  if (piece.color) return *piece.color;
  switch (piece.kind) {
    case PieceKind::Ramp: return theme.ramp;
    case PieceKind::Wedge: return theme.wedge;
    case PieceKind::Boost: return kBoostColor;
    case PieceKind::Hazard: return kHazardColor;
    case PieceKind::Loop:
    case PieceKind::HalfPipe: return kStuntColor;
    case PieceKind::Box:
    case PieceKind::Curve:
    case PieceKind::Slope:
    case PieceKind::Tunnel: break;
  }
  // Decks alternate between two colours by place in the whole piece list, so a ramp or boost
  // between two decks counts too: decks at 0 and 2 match, decks at 0 and 1 differ.
  return theme.decks[index % 2];
}

// A box's rails stand on its top at its long edges, solid like the deck.
void addBoxRails(CourseObjects& objects, GameObject& deck, const CoursePiece& piece) {
  // -1 is the left edge (negative x), 1 the right.
  for (float side : {-1.0f, 1.0f}) {
    const bool wanted = piece.rails == Rails::Both || (side < 0 ? piece.rails == Rails::Left : piece.rails == Rails::Right);
    if (!wanted) continue;
    GameObject& rail = objects.create(side < 0 ? "RailLeft" : "RailRight", {}, {}, &deck);
    auto& collider = rail.addComponent<engine::BoxCollider>();
    collider.size = {kRailWidth, kRailHeight, piece.size.z};
    // Puts the rail's outer face flush with the deck's edge and its foot on the deck's top. A deck
    // 10 wide and 1 high gives x = 4.85, so the rail spans 4.7 to 5, and y = 0.95, so it spans 0.5
    // to 1.4.
    collider.center = {side * (piece.size.x - kRailWidth) * 0.5f, (piece.size.y + kRailHeight) * 0.5f, 0};
  }
}

void buildBoost(CourseObjects& objects, GameObject& o, const CoursePiece& piece, Color color) {
  // Lies on the road; the trigger reaches up to catch the car's body.
  auto& trigger = o.addComponent<engine::BoxCollider>();
  trigger.size = {piece.width, kBoostReach, piece.length};
  // Raised by half its height, so the trigger starts at the pad's origin instead of reaching below
  // the road.
  trigger.center = {0, kBoostReach * 0.5f, 0};
  trigger.isTrigger = true;
  o.addComponent<BoostPad>().speed = piece.speed;
  objects.decoration(o, "Pad", MeshShape::Box, {0, 0.03f, 0}, {piece.width, 0.06f, piece.length}, color);
  for (int i = 0; i < 3; ++i) {
    // Spreads three arrows evenly about the middle. On a pad 10 long they sit at -2.8, 0 and 2.8,
    // each 1.8 long, with gaps of 1 between them.
    const float z = piece.length * (static_cast<float>(i) - 1) * 0.28f;
    objects.decoration(o, "Arrow", MeshShape::Wedge, {0, 0.08f, z}, {piece.width * 0.5f, 0.05f, piece.length * 0.18f}, kBoostArrow);
  }
}

void buildHazard(GameObject& o, const CoursePiece& piece, Color color) {
  auto& body = o.addComponent<engine::Rigidbody>();
  // Kinematic, so its motion is driven by code and a car that hits it cannot push it away.
  body.isKinematic = true;
  body.useGravity = false;
  // A swinging hazard hangs below its object's origin, which makes the piece's position the pivot:
  // an arm of 4 puts the box's centre at y = -4. A sliding one is centred on its position.
  // Collider and mesh share this centre, so what is seen is what is hit.
  const Vec3 center = piece.motion == HazardMotion::Swing ? Vec3{0, -piece.arm, 0} : Vec3{};
  auto& collider = o.addComponent<engine::BoxCollider>();
  collider.size = piece.size;
  collider.center = center;
  auto& mesh = o.addComponent<engine::MeshRenderer>();
  mesh.size = piece.size;
  mesh.center = center;
  mesh.color = color;
  auto& hazard = o.addComponent<MovingHazard>();
  hazard.motion = piece.motion == HazardMotion::Slide ? MovingHazard::Motion::Slide : MovingHazard::Motion::Swing;
  hazard.axis = piece.axis;
  hazard.travel = piece.travel;
  hazard.period = piece.period;
  hazard.phase = piece.phase;
}

void buildPiece(CourseObjects& objects, const CoursePiece& piece, size_t index, CourseScenery& scenery) {
  // The number is the place in the whole piece list, not a count per kind: a boost pad that comes
  // third is "BoostPad3" even if it is the first pad.
  const char* name = piece.kind == PieceKind::Boost ? "BoostPad" : piece.kind == PieceKind::Hazard ? "Hazard" : "Piece";
  GameObject& o = objects.create(name + std::to_string(index + 1), piece.position, {});
  // The half turn for a wedge is multiplied on the right, so it acts about the piece's own up axis
  // before the file's rotation tilts it. On the left it would turn the tilt round as well.
  Quat rotation = Quat::euler(piece.rotation);
  // A wedge is a ramp turned round: its top falls along the piece's forward.
  if (piece.kind == PieceKind::Wedge) rotation = rotation * Quat::angleAxis(180, Vec3::up());
  o.transform().setLocalRotation(rotation);
  const Color color = pieceColor(piece, index, *scenery.theme);
  // Posts and beams are no road: only what a car drives along gets lit edges.
  const bool road = piece.kind != PieceKind::Box || piece.size.x >= kNarrowestRoad;
  // The colour is worked out by now and stored with the entry, so the scenery needs no piece
  // index. A box exactly 2 wide still counts as road.
  if (scenery.theme->edgeLights && road) scenery.litEdges.push_back({&o, piece, color});
  switch (piece.kind) {
    // Boost pads and hazards bring their own meshes, so they return without joining the roads
    // list.
    case PieceKind::Boost: return buildBoost(objects, o, piece, color);
    case PieceKind::Hazard: return buildHazard(o, piece, color);
    case PieceKind::Box:
    case PieceKind::Ramp:
    case PieceKind::Wedge: {
      // Ramps and wedges share one shape; only the half turn above tells them apart.
      const MeshShape shape = piece.kind == PieceKind::Box ? MeshShape::Box : MeshShape::Wedge;
      scenery.roads.push_back({&o, piece, color});
      // The shape and size are known already, so this collider is complete at once, unlike those
      // of the curved kinds below.
      auto& collider = o.addComponent<engine::MeshCollider>();
      collider.shape = shape;
      collider.size = piece.size;
      addBoxRails(objects, o, piece);
      return;
    }
    case PieceKind::Curve:
    case PieceKind::Slope:
    case PieceKind::Loop:
    case PieceKind::HalfPipe:
    case PieceKind::Tunnel: {
      // Its triangles are made when the course is first shown (CourseScenery), so the
      // courses a visit does not play cost no road meshes.
      scenery.roads.push_back({&o, piece, color});
      o.addComponent<engine::MeshCollider>();
      return;
    }
  }
}

}  // namespace

// The root is still inactive on return, so switching the course on is left to the caller. The
// attachments run while it is off.
BuiltCourse buildCourse(const CourseFile& course, GameObject& root, const CourseAttachments& attach, const CourseTheme& theme) {
  root.setActive(false);
  CourseObjects objects(root.engine(), root);
  // Must come before the pieces: buildPiece reads the theme from the scenery and adds to its
  // lists.
  CourseScenery& scenery = addWorld(root, course, theme);
  BuiltCourse built;
  built.root = &root;

  built.racingLine = &root.addComponent<RacingLine>();
  built.racingLine->setPoints(course.racingLine);

  for (size_t i = 0; i < course.pieces.size(); ++i) buildPiece(objects, course.pieces[i], i, scenery);

  // Only the yaw is given, so the marker stays upright whatever the slope of the road under it.
  GameObject& start = objects.create("StartMarker", course.startPosition, {0, course.startYaw, 0});
  start.tag = "mapStarting";
  objects.decoration(start, "StartLine", MeshShape::Box, {0, 0.02f, 0}, {6, 0.04f, 0.6f}, kStartLineColor);
  built.startMarker = &start;
  call(attach.startMarker, start);

  GameObject& finish = objects.create("FinishMarker", course.finish.position, course.finish.rotation);
  finish.tag = "endPoint";
  objects.gate(finish, course.finish.size, kFinishColors[0], kFinishColors[1]);
  // A child with no offset or turn of its own, so the trigger covers exactly the volume the gate
  // was built around. Being a separate object, it can be given behaviour of its own apart from the
  // marker.
  GameObject& finishTrigger = objects.create("FinishTrigger", {}, {}, &finish);
  auto& finishBox = finishTrigger.addComponent<engine::BoxCollider>();
  finishBox.size = course.finish.size;
  finishBox.isTrigger = true;
  built.finishMarker = &finish;
  built.finishTrigger = &finishTrigger;
  // Called only once the trigger exists, so a callback for the marker can already find its child.
  call(attach.finishMarker, finish);
  call(attach.finishTrigger, finishTrigger, course.finish);

  for (size_t i = 0; i < course.checkpoints.size(); ++i) {
    const CourseVolume& v = course.checkpoints[i];
    GameObject& o = objects.volume("Checkpoint", i, v);
    // The posts and banner have no colliders, so a car that clips them drives on.
    objects.gate(o, v.size, kCheckpointColor, kCheckpointColor);
    call(attach.checkpoint, o, v);
  }
  for (size_t i = 0; i < course.respawnVolumes.size(); ++i) {
    const CourseVolume& v = course.respawnVolumes[i];
    // Respawn volumes get no mesh here, as with the slow motion and camera shake ones: they are
    // triggers only.
    call(attach.respawnVolume, objects.volume("RespawnVolume", i, v), v);
  }
  for (size_t i = 0; i < course.slowMotionZones.size(); ++i) {
    const CourseVolume& v = course.slowMotionZones[i];
    call(attach.slowMotionZone, objects.volume("SlowMotionZone", i, v), v);
  }
  for (size_t i = 0; i < course.fires.size(); ++i) {
    const CourseVolume& v = course.fires[i];
    GameObject& o = objects.volume("Fire", i, v);
    auto& flames = o.addComponent<engine::ParticleSystem>();
    flames.effect = "fire";
    flames.color = Color::rgb(255, 120, 30);
    flames.spread = 0.8f;
    // Flames rise from the whole floor of the volume, so a car driving through
    // has them licking at its underside.
    flames.rate = kFireRate;
    // Flames start in a flat sheet just over the floor. In a volume 2 high the sheet lies at y =
    // -0.9, while the embers below fill -1 to -0.94, so the flames begin above them.
    flames.emitCenter = {0, -v.size.y * 0.5f + kFireAboveFloor, 0};
    flames.emitSize = {v.size.x, 0, v.size.z};
    objects.decoration(o, "Embers", MeshShape::Box, {0, -v.size.y * 0.5f + 0.03f, 0}, {v.size.x, 0.06f, v.size.z}, kFireGlow);
    call(attach.fire, o, v);
  }
  for (size_t i = 0; i < course.fireOuts.size(); ++i) {
    const CourseVolume& v = course.fireOuts[i];
    GameObject& o = objects.volume("FireOut", i, v);
    // The scrolling water the car drives through lies on the road at the volume's floor.
    auto& surface = o.addComponent<engine::MeshRenderer>();
    // This mesh sits on the trigger's own object and not on a child, so the callback receives both
    // together. Its centre is lifted by half its thickness to rest on the floor.
    surface.size = {v.size.x, 0.06f, v.size.z};
    surface.center = {0, -v.size.y * 0.5f + 0.03f, 0};
    surface.color = kWaterColor;
    call(attach.fireOut, o, v);
  }
  for (size_t i = 0; i < course.cameraShakes.size(); ++i) {
    const CourseVolume& v = course.cameraShakes[i];
    call(attach.cameraShake, objects.volume("CameraShake", i, v), v);
  }
  // The result holds plain pointers to objects under the root, so it must not be used once they
  // are destroyed.
  return built;
}

}  // namespace game
