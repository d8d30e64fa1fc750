#include <gtest/gtest.h>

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
  for (Case c : {Case{{10, 20, 30}}, Case{{350, 0, 0}}, Case{{0, 270, 45}}, Case{{45, 180, 270}}}) {
    Quat q = Quat::euler(c.euler);
    EXPECT_TRUE(engine::sameRotation(Quat::euler(q.eulerAngles()), q)) << c.euler.x << "," << c.euler.y;
  }
  Quat q = Quat::euler(10, 20, 30);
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
  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 2});
  child.transform().setPosition({10, 5, 0});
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
  expectNear(w.transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPose) {
  auto& a = object("a");
  a.transform().setPosition({5, 0, 0});
  auto& b = object("b");
  b.transform().setPosition({1, 2, 3});
  b.transform().setParent(&a.transform());
  expectNear(b.transform().position(), {1, 2, 3});
  expectNear(b.transform().localPosition(), {-4, 2, 3});
  b.transform().setParent(nullptr);
  expectNear(b.transform().position(), {1, 2, 3});
}

}  // namespace
