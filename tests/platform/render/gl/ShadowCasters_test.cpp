/*
 * Checks how shadow casters are split into still ones, which make up the course, and moving ones.
 * A test feeds whole scenes to update(), one call a frame, and a caster that keeps its place for
 * long enough goes from moving to still. stillKey() tells whether the still set has changed, and
 * movingWithin() whether the moving ones are close enough to where markMovingDrawn() last recorded
 * them. The calls build up state, so their number and order matter.
 */
#include "platform/render/gl/ShadowCasters.h"

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

constexpr Color kSolid{1, 0, 0, 1};

// Positions in the list matter: tests change the car as element 1 and drop the marker with
// pop_back(). The marker's alpha of 0.5 keeps it out of both the still and the moving list.
std::vector<MeshInstance> courseAndCar(float carX) {
  return {{Shape::Box, trs({0, -1, 0}, {}, {10, 1, 40}), kSolid},   // road
          {Shape::Box, trs({carX, 0.5f, 0}, {}, {2, 1, 4}), kSolid},  // car body
          {Shape::Box, trs({3, 1, 5}, {}, {1, 1, 1}), {0, 0, 1, 0.5f}}};  // see-through marker
}

const std::vector<CustomMeshInstance> kNoCustomMeshes;

// Runs one update more than kFramesToSettle, because the first may bring a new place and the wait
// counts from there.
void settle(ShadowCasters& casters, float carX) {
  for (int i = 0; i <= ShadowCasters::kFramesToSettle; ++i) casters.update(courseAndCar(carX), kNoCustomMeshes);
}

TEST(ShadowCasters, ShapesSettleIntoTheCourseAfterKeepingTheirPlace) {
  ShadowCasters casters;
  casters.update(courseAndCar(0), kNoCustomMeshes);
  EXPECT_EQ(casters.still().size(), 0u) << "a new scene starts all moving";
  EXPECT_EQ(casters.moving().size(), 2u) << "see-through shapes cast no shadow";
  settle(casters, 0);
  EXPECT_EQ(casters.still().size(), 2u);
  const auto key = casters.stillKey();
  casters.update(courseAndCar(0), kNoCustomMeshes);
  EXPECT_EQ(casters.stillKey(), key) << "nothing moved: the course map can be kept";
}

TEST(ShadowCasters, ACarThatMovesEveryFewFramesStaysMoving) {
  // Physics steps at 50 Hz while frames are drawn faster: the car keeps its place for a
  // frame or two between steps.
  ShadowCasters casters;
  // The car moves on frames 0, 3, 6 and so on, thus holding a place for three updates: 0.5 on
  // frames 0 to 2, then 1.0. The wait to settle has to be longer than that, or the car would slip
  // into the course and change the key.
  float x = 0;
  std::uint64_t key = 0;
  for (int frame = 0; frame < 200; ++frame) {
    if (frame % 3 == 0) x += 0.5f;
    casters.update(courseAndCar(x), kNoCustomMeshes);
    // The road has settled by this frame, so the key taken here stands for the course without the
    // car. Taken earlier, it could still change for a good reason.
    if (frame == ShadowCasters::kFramesToSettle + 1) key = casters.stillKey();
    if (frame > ShadowCasters::kFramesToSettle) {
      ASSERT_EQ(casters.moving().size(), 1u) << "frame " << frame;
      ASSERT_EQ(casters.stillKey(), key) << "the course stays the same, frame " << frame;
    }
  }
}

TEST(ShadowCasters, TheKeyChangesWhenTheCourseDoes) {
  ShadowCasters casters;
  settle(casters, 0);
  const auto parked = casters.stillKey();
  casters.update(courseAndCar(1), kNoCustomMeshes);
  EXPECT_NE(casters.stillKey(), parked) << "the parked car left the course";
  EXPECT_EQ(casters.moving().size(), 1u);
  settle(casters, 1);
  // The same two shapes are still as before, with the car at 1 and not 0, so the key must depend
  // on where the shapes are and not just on which have settled.
  EXPECT_NE(casters.stillKey(), parked) << "parked somewhere else";
  auto fewer = courseAndCar(1);
  // Drops the see-through marker, which casts no shadow. The shorter list alone is enough to
  // restart the wait for the road and the car.
  fewer.pop_back();
  casters.update(fewer, kNoCustomMeshes);
  EXPECT_EQ(casters.still().size(), 0u) << "a shape removed: every place starts over";
}

TEST(ShadowCasters, CurvedRoadsSettleLikeShapesAndTheirMovesChangeTheKey) {
  // The mesh has null pointers and zero counts, so settling here can rest on the instance and its
  // placement but not on vertex data.
  const MeshView bend{7, nullptr, nullptr, 0, nullptr, 0};
  auto road = [&](float y) { return std::vector<CustomMeshInstance>{{bend, trs({0, y, 30}, {}, {1, 1, 1}), kSolid}}; };
  ShadowCasters casters;
  for (int i = 0; i <= ShadowCasters::kFramesToSettle; ++i) {
    // Checked before the update, so this also pins down that kFramesToSettle updates are not yet
    // enough and that the next one settles the road.
    EXPECT_EQ(casters.stillCustom().size(), 0u);
    casters.update(courseAndCar(0), road(0));
  }
  EXPECT_EQ(casters.stillCustom(), std::vector<std::size_t>{0});
  const auto key = casters.stillKey();
  casters.update(courseAndCar(0), road(2));
  EXPECT_EQ(casters.movingCustom(), std::vector<std::size_t>{0}) << "a lifting bridge is drawn each frame";
  EXPECT_NE(casters.stillKey(), key);
}

TEST(ShadowCasters, MovingShapesThatBarelyMovedSinceTheyWereDrawnNeedNoRedraw) {
  // The car is drawn into the map at x = 0; later frames see it at `x`.
  struct Case {
    const char* what;
    std::vector<float> framesAt;
    bool within;
  };
  const Case cases[] = {
      {"still where drawn", {0}, true},
      {"a few millimetres on", {0.004f}, true},
      {"further than the distance", {0.02f}, false},
      {"a crawl that adds up since the drawing", {0.004f, 0.008f, 0.012f}, false},
  };
  for (const Case& c : cases) {
    ShadowCasters casters;
    casters.update(courseAndCar(0), kNoCustomMeshes);
    EXPECT_FALSE(casters.movingWithin(0.01f)) << c.what << ": nothing drawn yet";
    casters.markMovingDrawn();
    // In the crawl each step is 0.004, well within 0.01, but the last place is 0.012 from the
    // drawing. Measuring from the previous frame would let the shadow lag ever further behind.
    for (float x : c.framesAt) casters.update(courseAndCar(x), kNoCustomMeshes);
    EXPECT_EQ(casters.movingWithin(0.01f), c.within) << c.what;
  }

  ShadowCasters casters;
  casters.update(courseAndCar(0), kNoCustomMeshes);
  casters.markMovingDrawn();
  auto turned = courseAndCar(0);
  // The centre stays put and just the rotation differs. The car's ends are 2 m from the centre,
  // and one degree is 0.01745 radians, so they move 0.035 m; comparing positions alone would miss
  // it.
  turned[1].model = trs({0, 0.5f, 0}, axisAngle({0, 1, 0}, 1), {2, 1, 4});
  casters.update(turned, kNoCustomMeshes);
  EXPECT_FALSE(casters.movingWithin(0.01f)) << "turned a degree: its ends moved 3.5 cm";
  auto wheel = courseAndCar(0);
  wheel[1].shape = Shape::Cylinder;
  casters.update(wheel, kNoCustomMeshes);
  EXPECT_FALSE(casters.movingWithin(0.01f)) << "another shape in its place";
  const MeshView lift{7, nullptr, nullptr, 0, nullptr, 0};
  // The boxes are back exactly where they were drawn, so the custom mesh alone makes the answer
  // false.
  casters.update(courseAndCar(0), {{lift, trs({0, 0, 30}, {}, {1, 1, 1}), kSolid}});
  EXPECT_FALSE(casters.movingWithin(0.01f)) << "a moving mesh given triangle by triangle is always drawn";
}

}  // namespace
}  // namespace engine::gl
