#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/TriangleMesh.h"

namespace engine::testing {
namespace {

using PhysicsWorldTest = PhysicsFixture;

// The 29 courses that are not being played sit inactive in the scene: they must
// not be in the Bullet world at all.
TEST_F(PhysicsWorldTest, OnlyActiveObjectsAreInTheBulletWorld) {
  GameObject& course = engine.createObject("Course7");
  course.setActive(false);
  for (int i = 0; i < 100; ++i) staticBox("Piece" + std::to_string(i), {i * 4.0f, 0, 0}, {4, 1, 4}, &course);
  GameObject& carRoot = body("Car", {0, 3, 0}).gameObject();
  carRoot.setActive(false);
  step(1);
  EXPECT_EQ(world.nativeObjectCount(), 0);

  course.setActive(true);
  EXPECT_EQ(world.nativeObjectCount(), 100);
  carRoot.setActive(true);
  EXPECT_EQ(world.nativeObjectCount(), 101) << "the car's collider joins its body, not the world";

  course.setActive(false);
  carRoot.setActive(false);
  EXPECT_EQ(world.nativeObjectCount(), 0);
}

TEST_F(PhysicsWorldTest, DisabledMeshColliderIsNotSolid) {
  GameObject& floor = staticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  RaycastHit hit;
  EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  floor.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  floor.getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
}

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestSolidAndSaysWhatItHit) {
  GameObject& floor = staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& jump = ramp("Ramp", {0, 1, 10}, {4, 2, 6});  // rises from z = 7 to full height at z = 13
  Rigidbody& crate = body("Crate", {-10, 0.5f, 0});
  crate.isKinematic = true;

  struct Case {
    const char* name;
    Vec3 origin, direction;
    GameObject* expected;
    float distance;
  };
  const Case cases[] = {
      {"floor", {5, 10, 0}, {0, -1, 0}, &floor, 10},
      {"ramp foot", {0, 10, 7.5f}, {0, -1, 0}, &jump, 10 - 2 * 0.5f / 6},
      {"ramp middle", {0, 10, 10}, {0, -1, 0}, &jump, 9},
      {"ramp top edge", {0, 10, 12.9f}, {0, -1, 0}, &jump, 10 - 2 * 5.9f / 6},
      {"crate's child collider", {-10, 0.5f, 10}, {0, 0, -1}, &crate.transform().child(0).gameObject(), 9.5f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(c.origin, c.direction, 50, hit)) << c.name;
    ASSERT_NE(hit.collider, nullptr) << c.name;
    EXPECT_EQ(&hit.collider->gameObject(), c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 0.03f) << c.name;
  }

  RaycastHit hit;
  ASSERT_TRUE(world.raycast({-10, 0.5f, 10}, {0, 0, -1}, 50, hit));
  EXPECT_EQ(hit.rigidbody, &crate);
  EXPECT_FALSE(world.raycast({-10, 0.5f, 10}, {0, 0, -1}, 50, hit, &crate)) << "ignoring the crate";
  EXPECT_FALSE(world.raycast({0, 10, 0}, {0, 1, 0}, 50, hit));
  EXPECT_FALSE(world.raycast({5, 10, 0}, {0, -1, 0}, 9, hit)) << "too short";
}

TEST_F(PhysicsWorldTest, SegmentsCastTogetherHitWhatSingleRaysHit) {
  staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
  ramp("Ramp", {0, 1, 10}, {4, 2, 6});
  staticBox("Wall", {0, 2, -6}, {8, 4, 1});
  trigger("Zone", {8, 1, 0}, {2, 2, 2});
  Rigidbody& crate = body("Crate", {-10, 0.5f, 0});
  crate.isKinematic = true;
  const std::vector<PhysicsWorld::Segment> segments = {
      {{5, 1, 0}, {5, -1, 0}},            // into the floor
      {{0, 10, 10}, {0, 0, 10}},          // onto the ramp
      {{0, 2, 0}, {0, 2, -20}},           // the wall before the floor beyond it
      {{-10, 0.5f, 10}, {-10, 0.5f, 0}},  // the crate's child collider
      {{8, 1, -3}, {8, 1, 3}},            // through the trigger only: no hit
      {{5, 10, 0}, {5, 2, 0}},            // stops short of the floor
      {{3, 3, 3}, {3, 3, 3}},             // no length at all
  };
  std::vector<std::optional<RaycastHit>> hits;
  world.raycastSegments(segments, hits);
  ASSERT_EQ(hits.size(), segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    SCOPED_TRACE(i);
    const Vec3 step = segments[i].to - segments[i].from;
    RaycastHit single;
    const bool hit = world.raycast(segments[i].from, step, step.length(), single);
    ASSERT_EQ(hits[i].has_value(), hit);
    if (!hit) continue;
    EXPECT_EQ(hits[i]->collider, single.collider);
    EXPECT_EQ(hits[i]->rigidbody, single.rigidbody);
    EXPECT_NEAR(hits[i]->distance, single.distance, 1e-4f);
  }
  EXPECT_TRUE(hits[0] && hits[1] && hits[2] && hits[3]) << "the first four hit something";
  EXPECT_EQ(hits[3]->rigidbody, &crate);
}

// Flames rising through the middle of a ring road lie inside the road's box but
// far from its triangles; cast together, they must hit what they would hit one
// by one, whether or not one of them reaches the road.
TEST_F(PhysicsWorldTest, SegmentsCastTogetherNearARoadMeshHitWhatSingleRaysHit) {
  constexpr int kFaces = 24;
  constexpr float kInner = 8, kOuter = 11, kFace = 360 * kDegToRad / kFaces;
  auto mesh = std::make_shared<TriangleMesh>();
  for (int k = 0; k < kFaces; ++k) {
    const float a = kFace * static_cast<float>(k), b = a + kFace;
    const auto first = static_cast<std::uint32_t>(mesh->positions.size());
    for (Vec3 p : {Vec3{kInner * std::cos(a), 0, kInner * std::sin(a)}, Vec3{kOuter * std::cos(a), 0, kOuter * std::sin(a)},
                   Vec3{kOuter * std::cos(b), 0, kOuter * std::sin(b)}, Vec3{kInner * std::cos(b), 0, kInner * std::sin(b)}}) {
      mesh->positions.push_back(p);
      mesh->normals.push_back(Vec3::up());
    }
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(first + i);
  }
  GameObject& ring = engine.createObject("Ring");
  ring.transform().setPosition({30, 5, -10});
  ring.transform().setRotation(Quat::euler(0, 90, 0));
  ring.addComponent<MeshCollider>().mesh = mesh;
  staticBox("Hub", ring.transform().transformPoint({0, -0.5f, 0}), {2, 1, 2});
  auto at = [&](Vec3 local) { return ring.transform().transformPoint(local); };
  const std::vector<PhysicsWorld::Segment> flames = {
      {at({0.5f, 0.2f, 0}), at({0.6f, 0.4f, 0.1f})},  // above the hub, rising
      {at({-1.5f, 0.2f, 1}), at({-1.6f, 0.5f, 1.2f})},  // in the ring's hole
      {at({1.2f, 0.1f, -1.5f}), at({1.4f, 0.6f, -1.6f})},
      {at({0.2f, 1, 0.2f}), at({0.2f, -0.2f, 0.2f})},  // down onto the hub
  };
  std::vector<PhysicsWorld::Segment> oneOnTheRoad = flames;
  oneOnTheRoad.push_back({at({9.5f, 1, 0}), at({9.5f, -1, 0})});
  std::vector<PhysicsWorld::Segment> acrossTheRoad = flames;
  acrossTheRoad.push_back({at({-12, 0.5f, 0}), at({-9, -0.5f, 0})});

  struct Case {
    const char* name;
    const std::vector<PhysicsWorld::Segment>& segments;
    int roadHits;
  };
  for (const Case& c : {Case{"all in the hole", flames, 0}, Case{"one dropping onto the road", oneOnTheRoad, 1},
                        Case{"one cutting across the road's edge", acrossTheRoad, 1}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::optional<RaycastHit>> hits;
    world.raycastSegments(c.segments, hits);
    ASSERT_EQ(hits.size(), c.segments.size());
    int roadHits = 0;
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
      SCOPED_TRACE(i);
      const Vec3 step = c.segments[i].to - c.segments[i].from;
      RaycastHit single;
      const bool hit = world.raycast(c.segments[i].from, step, step.length(), single);
      ASSERT_EQ(hits[i].has_value(), hit);
      if (!hit) continue;
      EXPECT_EQ(hits[i]->collider, single.collider);
      EXPECT_NEAR(hits[i]->distance, single.distance, 1e-4f);
      roadHits += &hits[i]->collider->gameObject() == &ring;
    }
    EXPECT_EQ(roadHits, c.roadHits);
    EXPECT_TRUE(hits[3].has_value()) << "the flame falling onto the hub";
  }
}

// A road cut into flat faces stands for a curved one: a ray down onto it gets
// the normal of that curve, turning smoothly across each crease instead of
// jumping by the crease's angle, while a sharp edge (the road's top and its
// side) stays sharp.
TEST_F(PhysicsWorldTest, RaysOnAMeshFeelTheCurveItsFacesStandForButNotItsEdges) {
  constexpr float kRadius = 20, kCrease = 5 * kDegToRad, kFaces = 6;
  auto mesh = std::make_shared<TriangleMesh>();
  // A crest: faces of a circle about the x axis, centred 20 below the origin.
  auto on = [&](float x, float angle) { return Vec3{x, kRadius * std::cos(angle) - kRadius, kRadius * std::sin(angle)}; };
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const auto first = static_cast<std::uint32_t>(mesh->positions.size());
    for (const Vec3& p : {a, b, c, d}) {
      mesh->positions.push_back(p);
      mesh->normals.push_back(Vec3::up());
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(first + i);
  };
  for (int k = 0; k < kFaces; ++k) {
    const float from = (k - kFaces / 2) * kCrease, to = from + kCrease;
    quad(on(-2, from), on(2, from), on(2, to), on(-2, to));
    quad(on(2, from), on(2, from) - Vec3{0, 1, 0}, on(2, to) - Vec3{0, 1, 0}, on(2, to));  // the right side
  }
  GameObject& crest = engine.createObject("Crest");
  crest.addComponent<MeshCollider>().mesh = mesh;

  auto normalAt = [&](Vec3 origin, Vec3 direction) {
    RaycastHit hit;
    EXPECT_TRUE(world.raycast(origin, direction, 10, hit)) << origin.z;
    return hit.normal;
  };
  // Either side of the crease between the middle two faces.
  const float crease = 0, justOff = 0.05f;
  const Vec3 before = normalAt({0, 3, crease - justOff}, {0, -1, 0}), after = normalAt({0, 3, crease + justOff}, {0, -1, 0});
  EXPECT_LT(std::acos(std::min(dot(before, after), 1.0f)), 0.1f * kCrease) << "the normal jumps at the crease";
  // Along the crest the normal turns as the circle's does.
  for (float angle : {-0.2f, -0.07f, 0.03f, 0.18f}) {
    const Vec3 circle{0, std::cos(angle), std::sin(angle)};
    const Vec3 n = normalAt(on(0, angle) + Vec3{0, 3, 0}, {0, -1, 0});
    EXPECT_LT(std::acos(std::min(dot(n, circle), 1.0f)), 0.25f * kCrease) << "at " << angle;
  }
  const Vec3 side = normalAt({4, -0.05f, 0.4f}, {-1, 0, 0});
  EXPECT_NEAR(side.x, 1, 1e-4f) << "the side is flat up to its edge";
}

TEST_F(PhysicsWorldTest, StaticPiecesMovedByCodeAreSolidWhereTheyNowAre) {
  GameObject& course = engine.createObject("Course");
  staticBox("Deck", {0, 0, 0}, {4, 1, 4}, &course);
  course.transform().setPosition({50, 0, 0});
  RaycastHit hit;
  EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  ASSERT_TRUE(world.raycast({50, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  course.transform().setLocalScale({1, 3, 1});
  ASSERT_TRUE(world.raycast({50, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f) << "a rescaled piece is rebuilt";
}

// Crates tumbling down a tilted deck.
void buildTumble(Engine& engine) {
  GameObject& deck = engine.createObject("Deck");
  deck.transform().setRotation(Quat::euler(0, 0, 20));
  deck.addComponent<BoxCollider>().size = {30, 1, 30};
  for (int i = 0; i < 6; ++i) {
    GameObject& o = engine.createObject("Crate" + std::to_string(i));
    o.transform().setPosition({i * 0.7f - 2, 3.0f + i * 1.1f, i * 0.3f});
    o.transform().setRotation(Quat::euler(i * 13.0f, i * 7.0f, 0));
    o.addComponent<Rigidbody>().mass = 1.0f + i;
    o.addComponent<BoxCollider>();
  }
}

// The crates' poses after two seconds of steps.
std::vector<float> tumblePoses(Engine& engine) {
  for (int i = 0; i < 100; ++i) engine.frame(Time::fixedDeltaTime());
  std::vector<float> out;
  for (auto* rb : engine.findObjectsOfType<Rigidbody>()) {
    Vec3 p = rb->transform().position();
    Quat q = rb->transform().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(PhysicsDeterminismTest, TheSameDropInFreshEnginesGivesBitIdenticalPoses) {
  std::vector<float> first, second;
  {
    Engine engine;
    PhysicsWorld::install(engine);
    buildTumble(engine);
    first = tumblePoses(engine);
  }
  {
    Engine engine;
    PhysicsWorld::install(engine);
    buildTumble(engine);
    second = tumblePoses(engine);
  }
  ASSERT_EQ(first.size(), 6u * 7u);
  EXPECT_EQ(first, second);
}

// A level reloaded in the same engine must play out exactly as it did the first
// time, even with objects that live across loads still in the world.
TEST(PhysicsDeterminismTest, ReloadingASceneReplaysItExactly) {
  Engine engine;
  PhysicsWorld::install(engine);
  GameObject& keeper = engine.createObject("KeptAcrossLoads");
  keeper.transform().setPosition({500, 0, 0});
  keeper.addComponent<BoxCollider>();
  engine.dontDestroyOnLoad(keeper);
  engine.registerScene("Tumble", buildTumble);
  std::vector<std::vector<float>> runs;
  std::vector<std::uint64_t> worlds;
  for (int run = 0; run < 2; ++run) {
    engine.loadScene("Tumble");
    runs.push_back(tumblePoses(engine));
    worlds.push_back(PhysicsWorld::current().generation());
  }
  ASSERT_EQ(runs[0].size(), 6u * 7u);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(worlds[0], worlds[1]) << "each load runs in a fresh Bullet world";
}

}  // namespace
}  // namespace engine::testing
