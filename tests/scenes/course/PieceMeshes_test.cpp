// The pieces drawn from triangles: what the wheels' rays find on them, where
// they meet the decks before and after them, and the moving pieces.
#include "scenes/course/PieceMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Time.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/course/CourseBuilder.h"
#include "scenes/course/CourseFile.h"
#include "scenes/course/MovingHazard.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using engine::Vec3;

CoursePiece road(PieceKind kind) {
  CoursePiece p;
  p.kind = kind;
  p.width = 10;
  p.radius = 40;
  p.angle = 90;
  p.bank = 20;
  p.rise = 4;
  p.length = 30;
  p.wallHeight = 5;
  p.height = 8;
  p.shift = 12;
  p.rails = Rails::Both;
  return p;
}

struct Case {
  const char* name;
  PieceKind kind;
  Vec3 exit;  // the middle of the road's far end, in the piece's frame
};
const Case kRoads[] = {
    {"curve", PieceKind::Curve, {40, 4, 40}},
    {"slope", PieceKind::Slope, {0, 4, 30}},
    {"halfpipe", PieceKind::HalfPipe, {0, 0, 30}},
    {"tunnel", PieceKind::Tunnel, {0, 0, 30}},
    {"loop", PieceKind::Loop, loopExit(road(PieceKind::Loop))},
};

// The renderer culls by winding: each triangle must wind round its own normal.
TEST(PieceMeshes, EveryTriangleWindsRoundItsNormal) {
  for (const Case& c : kRoads) {
    const engine::SharedMesh mesh = buildPieceMesh(road(c.kind));
    ASSERT_NE(mesh, nullptr) << c.name;
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    int wrong = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      const Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                 d = mesh->positions[mesh->indices[i + 2]];
      if (engine::dot(engine::cross(b - a, d - a), mesh->normals[mesh->indices[i]]) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// Rays straight down across the road's entry and exit hit its surface exactly
// where a flat deck would continue it: a car crosses the joint without a bump.
// The middle of the road is hit everywhere a wheel could be.
class PieceRays : public testing_support::EngineTest {
 protected:
  PieceRays() { engine::PhysicsWorld::install(engine()); }

  std::optional<float> surfaceBelow(Vec3 p) {
    engine::RaycastHit hit;
    if (!engine::PhysicsWorld::current().raycast(p + Vec3{0, 3, 0}, {0, -1, 0}, 6, hit)) return std::nullopt;
    return hit.point.y;
  }
};

TEST_F(PieceRays, WheelRaysFindTheRoadAndItMeetsFlatDeckLevel) {
  for (const Case& c : kRoads) {
    CourseFile course;
    course.pieces = {road(c.kind)};
    engine::GameObject& root = object(std::string("Course_") + c.name);
    buildCourse(course, root);
    root.setActive(true);
    const Vec3 exitDirection = c.kind == PieceKind::Curve ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    const Vec3 across = c.kind == PieceKind::Curve ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    for (float x = -4.5f; x <= 4.5f; x += 0.25f) {
      const auto entry = surfaceBelow(Vec3{x, 0, 0.05f});
      const auto exit = surfaceBelow(c.exit - exitDirection * 0.05f + across * x);
      ASSERT_TRUE(entry && exit) << c.name << " at " << x;
      EXPECT_NEAR(*entry, 0, 0.02f) << c.name << " entry at " << x;
      EXPECT_NEAR(*exit, c.exit.y, 0.02f) << c.name << " exit at " << x;
    }
    int misses = 0;
    for (int i = 0; i < 400 && c.kind != PieceKind::Loop; ++i) {
      // Points on the centre half of the road, anywhere along it.
      const float u = (static_cast<float>(i) + 0.5f) / 400.0f, x = std::sin(static_cast<float>(i) * 1.7f) * 2.5f;
      Vec3 p;
      if (c.kind == PieceKind::Curve) {
        const float theta = u * 1.5707963f;
        p = Vec3{40 - (40 - x) * std::cos(theta), 0, (40 - x) * std::sin(theta)};
        p.y = 4 * u * u * (3 - 2 * u) + 1;
      } else {
        p = Vec3{x, c.kind == PieceKind::Slope ? 4 * u * u * (3 - 2 * u) + 1 : 1, u * 30};
      }
      if (!surfaceBelow(p)) ++misses;
    }
    EXPECT_EQ(misses, 0) << c.name;
    root.setActive(false);
  }
}

// A moving hazard is where its cycle says after the same game time, however
// the frames fall.
TEST_F(PieceRays, AHazardFollowsGameTimeHoweverTheFramesFall) {
  CourseFile course;
  CoursePiece hazard;
  hazard.kind = PieceKind::Hazard;
  hazard.position = {0, 2, 10};
  hazard.size = {2, 2, 2};
  hazard.travel = 4;
  hazard.period = 2;
  hazard.phase = 0.25f;  // starts at its right end
  course.pieces = {hazard};
  engine::GameObject& root = object("Course");
  buildCourse(course, root);
  root.setActive(true);
  engine::GameObject* block = nullptr;
  for (engine::Transform* t : root.transform().children()) {
    if (t->gameObject().name == "Hazard1") block = &t->gameObject();
  }
  ASSERT_NE(block, nullptr);
  frames(30, 1.0 / 30.0);  // one second: half a cycle, so at its left end
  EXPECT_NEAR(block->transform().position().x, -4, 0.05f);
  frames(60, 1.0 / 120.0);  // half a second more, in smaller frames: the middle
  EXPECT_NEAR(block->transform().position().x, 0, 0.05f);
}

// A boost pad speeds a slower car up to the pad's speed along the pad, and
// leaves a faster one as it was.
TEST_F(PieceRays, ABoostPadOnlyEverSpeedsACarUp) {
  struct Case {
    float arriving, leaving;
  };
  for (const Case c : {Case{10, 25}, Case{30, 30}}) {
    CourseFile course;
    CoursePiece pad;
    pad.kind = PieceKind::Boost;
    pad.position = {0, 0, 10};
    pad.width = 4;
    pad.length = 3;
    pad.speed = 25;
    course.pieces = {pad};
    engine::GameObject& root = object("Course");
    buildCourse(course, root);
    root.setActive(true);
    engine::GameObject& car = object("Car");
    car.transform().setPosition({0, 0.8f, 0});
    auto& body = car.addComponent<engine::Rigidbody>();
    body.useGravity = false;
    engine::GameObject& shell = object("Body", &car);
    shell.tag = "Player";
    shell.addComponent<engine::BoxCollider>().size = {1.8f, 0.9f, 4.2f};
    frames(1);
    body.setVelocity({0, 0, c.arriving});
    frames(90);
    EXPECT_NEAR(body.velocity().z, c.leaving, 0.01f) << "arriving at " << c.arriving;
    engine().destroyImmediate(car);
    engine().destroyImmediate(root);
  }
}

// A climbing road is cut into flat faces; a car feels each crease between two
// as a knock, so they must bend the road no more than its own smooth shape does.
TEST_F(PieceRays, AClimbingRoadBendsOnlyAsSmoothlyAsItsShape) {
  CourseFile course;
  course.pieces = {road(PieceKind::Slope)};
  engine::GameObject& root = object("Course");
  buildCourse(course, root);
  root.setActive(true);
  constexpr float kStep = 1;  // about a tyre's footprint and more: finer would see every crease
  const float shape = 6 * 4 / (30.0f * 30.0f);  // the steepest bend of the rise: 6 rise / length²
  float sharpest = 0;
  for (float z = kStep; z + kStep < 30; z += kStep) {
    const auto before = surfaceBelow({1, 1, z - kStep}), here = surfaceBelow({1, 1, z}), after = surfaceBelow({1, 1, z + kStep});
    ASSERT_TRUE(before && here && after) << z;
    sharpest = std::max(sharpest, std::fabs(*after - 2 * *here + *before) / (kStep * kStep));
  }
  EXPECT_LT(sharpest, 2 * shape);
}

// What the car's body does at every physics step: where it is and how fast it climbs.
struct RideRecorder : engine::Component {
  struct Sample {
    Vec3 at;
    float climb;
  };
  std::vector<Sample> samples;
  void fixedUpdate() override {
    samples.push_back({transform().position(), gameObject().getComponent<engine::Rigidbody>()->velocity().y});
  }
};

// A car driven smoothly round a banked bend feels the bank come and go, not
// every face of the road: its body hardly moves up or down.
TEST_F(PieceRays, ACarRidesABankedBendWithoutAKnockAtEveryFace) {
  constexpr float kRadius = 35, kSpeed = 16, kQuarter = 1.5707963f;
  CourseFile course;
  CoursePiece bend;
  bend.kind = PieceKind::Curve;
  bend.width = 12.5f;
  bend.radius = kRadius;
  bend.angle = 90;
  bend.bank = 14;
  CoursePiece in;
  in.position = {0, -0.5f, -50};
  in.size = {12.5f, 1, 100};
  CoursePiece out = in;
  out.position = {kRadius + 25, -0.5f, kRadius};
  out.size.z = 50;
  out.rotation = {0, 90, 0};
  course.pieces = {in, bend, out};
  engine::GameObject& root = object("Course");
  buildCourse(course, root);
  root.setActive(true);
  engine::GameObject& carObject = engine::buildCar(engine(), {}, {0, 0.4f, -95});
  auto& car = *carObject.getComponent<engine::VehicleController>();
  auto& ride = carObject.addComponent<RideRecorder>();
  car.canControl = false;

  // How far round the bend a point is, in radians from its entry.
  const Vec3 centre{kRadius, 0, 0};
  auto round = [&](Vec3 p) { return std::atan2(p.z, centre.x - p.x); };
  for (int frame = 0; frame < 60 * 20 && carObject.transform().position().x < kRadius; ++frame) {
    const Vec3 at = carObject.transform().position();
    // Aim 8 units ahead on the road's centre line: down the lead-in, then round the arc.
    Vec3 aim = at + Vec3{0, 0, 8};
    if (at.z > -8) {
      const float theta = std::clamp(round(at) + 8 / kRadius, 0.0f, kQuarter);
      aim = centre + Vec3{-std::cos(theta), 0, std::sin(theta)} * kRadius;
    }
    const Vec3 toAim = carObject.transform().inverseTransformDirection(aim - at);
    car.steerInput = std::clamp(std::atan2(toAim.x, toAim.z) * 4, -1.0f, 1.0f);
    car.gasInput = std::clamp((kSpeed - car.speed()) * 0.5f, 0.0f, 1.0f);
    frames(1);
  }
  ASSERT_GT(carObject.transform().position().x, kRadius) << "the car did not come out of the bend";

  // Well inside the bend, where it is banked and the car has settled into its turn.
  float worst = 0;
  int measured = 0;
  for (size_t i = 1; i < ride.samples.size(); ++i) {
    const float r = round(ride.samples[i].at);
    if (ride.samples[i].at.z < 0 || r < 0.2f || r > kQuarter - 0.2f) continue;
    worst = std::max(worst, std::fabs(ride.samples[i].climb - ride.samples[i - 1].climb) / engine::Time::fixedDeltaTime());
    ++measured;
  }
  EXPECT_GT(measured, 100);
  EXPECT_LT(worst, 1.0f) << "m/s² of vertical acceleration";
}

}  // namespace
}  // namespace game