/*
 * Checks rotations and the poses of objects in a hierarchy. The first tests compare with
 * hand-worked results within a small tolerance. The last one applies a chain of edits and compares
 * every reported world pose exactly with one computed from the local values alone, so a kept pose
 * that missed a change shows up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Math.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quat;
using engine::Vec3;

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Rotation, EulerAnglesApplyZThenXThenY) {
  Quat q = Quat::euler(90, 90, 0);
  // x first pitches forward down onto -y... then y turns it: forward ends up along -y.
  expectNear(q * Vec3::forward(), Quat::angleAxis(90, Vec3::up()) * (Quat::angleAxis(90, Vec3::right()) * Vec3::forward()));
  Quat z = Quat::euler(0, 0, 90);
  expectNear(z * Vec3::right(), Vec3::up());
}

TEST(Rotation, EulerRoundTripsAndEqualityHasATolerance) {
  struct Case {
    Vec3 euler;
  };
  // Angles read back need not be the ones put in, since different triples can give one rotation;
  // so the rebuilt rotation is compared, not the angles.
  for (Case c : {Case{{10, 20, 30}}, Case{{350, 0, 0}}, Case{{0, 270, 45}}, Case{{45, 180, 270}}}) {
    Quat q = Quat::euler(c.euler);
    EXPECT_TRUE(engine::sameRotation(Quat::euler(q.eulerAngles()), q)) << c.euler.x << "," << c.euler.y;
  }
  Quat q = Quat::euler(10, 20, 30);
  // A quaternion and its negation turn everything the same way, so they must count as equal, while
  // half a degree about z in the next check must not.
  EXPECT_TRUE(engine::sameRotation(q, Quat{-q.x, -q.y, -q.z, -q.w}));
  EXPECT_FALSE(engine::sameRotation(q, Quat::euler(10, 20, 30.5f)));
}

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, ChildFollowsParentAndConvertsWorldToLocal) {
  auto& parent = object("parent");
  auto& child = object("child", &parent);
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setRotation(Quat::euler(0, 90, 0));
  child.transform().setLocalPosition({0, 0, 2});
  // The parent's quarter turn about y takes +z to +x, so the local (0, 0, 2) becomes (2, 0, 0),
  // and adding the parent's (10, 0, 0) gives 12. The next check goes the same way back.
  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 2});
  child.transform().setPosition({10, 5, 0});
  // The offset from the parent is (0, 5, 0), which lies along the turning axis and so comes out
  // unchanged.
  expectNear(child.transform().localPosition(), {0, 5, 0});
  EXPECT_EQ(&parent.transform().child(0), &child.transform());
  EXPECT_THROW(parent.transform().child(1), std::out_of_range);
}

TEST_F(TransformTest, RotateAboutSelfOrWorldAxis) {
  auto& o = object("o");
  o.transform().setRotation(Quat::euler(0, 0, 90));
  o.transform().rotate(Vec3::up(), 90, engine::Space::Self);
  // The object's own up points along world -x after its roll, so turning about it turns forward to world... stays in the y-z plane.
  expectNear(o.transform().forward(), Quat::euler(0, 0, 90) * (Quat::angleAxis(90, Vec3::up()) * Vec3::forward()));
  auto& w = object("w");
  w.transform().setRotation(Quat::euler(0, 0, 90));
  w.transform().rotate(Vec3::up(), 90, engine::Space::World);
  // The roll about z leaves forward on +z, and a quarter turn about the world's up then takes it
  // to +x. About the object's own up, which the roll laid on its side, the result differs.
  expectNear(w.transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPose) {
  auto& a = object("a");
  a.transform().setPosition({5, 0, 0});
  auto& b = object("b");
  b.transform().setPosition({1, 2, 3});
  // The local position is rewritten to hold the world one still: 1 - 5 = -4 on x.
  b.transform().setParent(&a.transform());
  expectNear(b.transform().position(), {1, 2, 3});
  expectNear(b.transform().localPosition(), {-4, 2, 3});
  b.transform().setParent(nullptr);
  expectNear(b.transform().position(), {1, 2, 3});
}

// The pose worked out afresh from the local values up the chain, as an object
// that kept nothing between reads would give it.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

// Climbs to the root, whose local values are its world values, then combines one level at a time
// on the way back.
Pose poseFromScratch(const engine::Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  const Pose up = poseFromScratch(*t.parent());
  // The child's offset is scaled first, then turned, then moved. Results are compared without
  // tolerance, so the grouping and the normalizing at each level matter: an equal formula in
  // another order could round differently.
  return {up.position + up.rotation * engine::scale(up.scale, t.localPosition()),
          (up.rotation * t.localRotation()).normalized(), engine::scale(up.scale, t.localScale())};
}

// Stricter than sameRotation, which would let a negated quaternion or a tiny drift through.
void expectSameBits(Quat a, Quat b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
  EXPECT_EQ(a.w, b.w);
}

// World poses are kept between reads; whatever was written since, anywhere
// above an object, what it reports must be the fresh pose to the bit, since
// replays of a run depend on every step coming out the same.
TEST_F(TransformTest, KeptWorldPosesMatchPosesWorkedOutAfresh) {
  // Three levels deep, so an edit to the root has to reach hand through arm; other stands apart as
  // a second parent to move to.
  auto& root = object("root");
  auto& arm = object("arm", &root);
  auto& hand = object("hand", &arm);
  auto& other = object("other");
  root.transform().setLocalPosition({3, 1, -2});
  root.transform().setLocalRotation(Quat::euler(10, 40, 5));
  root.transform().setLocalScale({2, 1, 0.5f});
  arm.transform().setLocalPosition({0, 2, 1});
  arm.transform().setLocalRotation(Quat::euler(0, -30, 20));
  hand.transform().setLocalPosition({1, 0, 0.5f});
  other.transform().setLocalPosition({-7, 0, 4});
  other.transform().setLocalRotation(Quat::euler(0, 90, 0));

  struct Case {
    const char* edit;
    std::function<void()> apply;
  };
  // The edits add up, each starting from the poses the one before left. Their order matters: arm
  // can only move back after it has moved away, and hand must be let go before it is taken up.
  const Case cases[] = {
      {"root moved", [&] { root.transform().setLocalPosition({4, 1, -2}); }},
      {"root turned", [&] { root.transform().rotate(Vec3::up(), 25); }},
      {"root scaled", [&] { root.transform().setLocalScale({1, 3, 1}); }},
      {"arm turned in world space", [&] { arm.transform().rotate(Vec3::forward(), 15, engine::Space::World); }},
      {"hand placed in the world", [&] { hand.transform().setPosition({0, 5, 0}); }},
      {"hand turned in the world", [&] { hand.transform().setRotation(Quat::euler(5, 5, 5)); }},
      {"arm moved to another parent, keeping its pose", [&] { arm.transform().setParent(&other.transform()); }},
      {"arm moved back, keeping its local values", [&] { arm.transform().setParent(&root.transform(), false); }},
      {"hand let go", [&] { hand.transform().setParent(nullptr); }},
      {"hand taken up again", [&] { hand.transform().setParent(&arm.transform()); }},
  };
  // All four are checked after every edit, which catches a change that fails to reach a descendant
  // as well as one that disturbs an unrelated object.
  const engine::GameObject* objects[] = {&root, &arm, &hand, &other};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    // Without these reads an edit might meet an object with no kept pose, and a stale one could
    // never show.
    for (const auto* o : objects) (void)o->transform().position();  // every pose kept before the edit
    c.apply();
    for (const auto* o : objects) {
      SCOPED_TRACE(o->name);
      const engine::Transform& t = o->transform();
      const Pose fresh = poseFromScratch(t);
      EXPECT_EQ(t.position(), fresh.position);
      expectSameBits(t.rotation(), fresh.rotation);
      EXPECT_EQ(t.lossyScale(), fresh.scale);
      // Different and nonzero on each axis, so a scale or turn missing on any of them changes the
      // result.
      const Vec3 local{0.5f, -1, 2};
      EXPECT_EQ(t.transformPoint(local), fresh.position + fresh.rotation * engine::scale(fresh.scale, local));
    }
  }
}

}  // namespace
