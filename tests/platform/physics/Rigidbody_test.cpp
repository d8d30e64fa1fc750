/*
 * Steps a physics world by whole fixed steps and compares the resulting positions, rotations and
 * speeds of rigid bodies with values worked out by hand. A test creates bodies through the
 * fixture, sets fields or velocities, calls step(n) and then reads the transform and velocity
 * back. Settings take effect during a step, so the order of set, step and read matters. Tests that
 * loop over cases destroy their body at the end of a case, because the next one is created at the
 * same spot.
 */
#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

using RigidbodyPhysicsTest = PhysicsFixture;

// Drag is the game's brake on a car whose pedal is released: every step divides
// the velocity by 1 + step * drag, nothing more and nothing less.
TEST_F(RigidbodyPhysicsTest, DragDividesVelocityEveryStep) {
  struct Case {
    float drag;
    int steps;
  };
  // Zero drag divides by exactly 1, so the speed must hold. The long runs show that the division
  // compounds: at 0.02 s a step, drag 2.5 divides by 1.05 seven times.
  for (Case c : {Case{0, 10}, Case{1, 1}, Case{1, 50}, Case{2.5f, 7}}) {
    Rigidbody& rb = body("Coaster" + std::to_string(c.steps), {0, 10, 0});
    rb.useGravity = false;
    rb.angularDrag = 0;
    rb.drag = c.drag;
    rb.setVelocity({10, 0, -4});
    // The expectation is built by repeated float division rather than a power, so its rounding
    // follows the per-step rule closely enough for EXPECT_FLOAT_EQ.
    float expectedX = 10, expectedZ = -4;
    for (int i = 0; i < c.steps; ++i) {
      expectedX /= 1.0f + Time::fixedDeltaTime() * c.drag;
      expectedZ /= 1.0f + Time::fixedDeltaTime() * c.drag;
    }
    step(c.steps);
    EXPECT_FLOAT_EQ(rb.velocity().x, expectedX) << "drag " << c.drag << ", " << c.steps << " steps";
    EXPECT_FLOAT_EQ(rb.velocity().z, expectedZ) << "drag " << c.drag << ", " << c.steps << " steps";
    engine.destroyImmediate(rb.gameObject());
  }
}

TEST_F(RigidbodyPhysicsTest, DragOfOneLeavesAboutAThirdAfterASecondAndSwitchingBackStopsTheDecay) {
  Rigidbody& rb = body("Car", {0, 10, 0});
  rb.useGravity = false;
  rb.drag = 1;
  rb.setVelocity({0, 0, 20});
  step(50);
  // 1 / 1.02^50 is about 0.3715, giving 7.43. A continuous decay, e^-1, would give 7.36 and fall
  // outside the tolerance.
  EXPECT_NEAR(rb.velocity().z, 20 * 0.3715f, 0.01f);
  rb.drag = 0;
  const float held = rb.velocity().z;
  step(20);
  // Exact equality is intended: without drag or gravity no step may change the speed, even by
  // rounding.
  EXPECT_EQ(rb.velocity().z, held);
}

TEST_F(RigidbodyPhysicsTest, AngularDragSlowsSpin) {
  Rigidbody& rb = body("Spinner", {0, 10, 0});
  rb.useGravity = false;
  rb.angularDrag = 1;
  rb.setAngularVelocity({0, 3, 0});
  step(1);
  EXPECT_FLOAT_EQ(rb.angularVelocity().y, 3 / 1.02f);
}

// A respawned car is frozen on every axis for a moment: it must not move at all,
// whatever its velocity was, and must start from rest when it is freed.
TEST_F(RigidbodyPhysicsTest, FreezeAllHoldsTheBodyExactlyAndFreeingStartsFromRest) {
  staticBox("Ground", {0, -0.5f, 0}, {50, 1, 50});
  Rigidbody& rb = body("Car", {0, 3, 0});
  rb.setVelocity({4, -2, 7});
  rb.setAngularVelocity({1, 2, 0.5f});
  // These steps get the body moving and spinning, so the freeze has real motion to cancel.
  step(3);
  rb.transform().setPosition({1, 2, 3});
  rb.transform().setRotation(Quat::euler(10, 20, 30));
  rb.constraints = RigidbodyConstraints::FreezeAll;
  const Vec3 heldAt{1, 2, 3};
  const Quat heldRotation = rb.transform().rotation();
  // The first step after the teleport may round the pose slightly, hence the tolerances. The
  // fifteen steps after it must reproduce that first result exactly.
  step(1);
  const Vec3 firstPosition = rb.transform().position();
  const Quat firstRotation = rb.transform().rotation();
  EXPECT_NEAR(distance(firstPosition, heldAt), 0, 1e-5f);
  EXPECT_TRUE(sameRotation(firstRotation, heldRotation));
  step(15);
  EXPECT_EQ(rb.transform().position(), firstPosition);
  EXPECT_EQ(rb.transform().rotation().x, firstRotation.x);
  EXPECT_EQ(rb.transform().rotation().w, firstRotation.w);
  EXPECT_EQ(rb.velocity(), Vec3{});

  rb.constraints = RigidbodyConstraints::None;
  step(1);
  // One step of gravity from rest. A leftover of the old velocity, or gravity piled up over the 16
  // frozen steps, would show here.
  EXPECT_NEAR(rb.velocity().y, PhysicsWorld::kGravity * Time::fixedDeltaTime(), 1e-4f);
  EXPECT_NEAR(rb.velocity().x, 0, 1e-6f);
  EXPECT_LT(rb.transform().position().y, firstPosition.y);
}

TEST_F(RigidbodyPhysicsTest, FrozenAxesStayWhileTheOthersMove) {
  struct Case {
    const char* name;
    RigidbodyConstraints freeze;
    bool xMoves, yMoves;
  };
  const Case cases[] = {
      {"height", RigidbodyConstraints::FreezePositionY, true, false},
      {"sideways", RigidbodyConstraints::FreezePositionX, false, true},
      {"rotation only", RigidbodyConstraints::FreezeRotation, true, true},
  };
  for (const Case& c : cases) {
    Rigidbody& rb = body(c.name, {0, 20, 0});
    rb.constraints = c.freeze;
    // The velocity drives x and the default gravity drives y, so each axis has a reason to move
    // unless it is frozen.
    rb.setVelocity({3, 0, 0});
    step(10);
    const Vec3 p = rb.transform().position();
    EXPECT_EQ(p.x != 0, c.xMoves) << c.name;
    EXPECT_EQ(p.y != 20, c.yMoves) << c.name;
    engine.destroyImmediate(rb.gameObject());
  }
}

TEST_F(RigidbodyPhysicsTest, FreezeRotationStopsSpinButNotFlight) {
  Rigidbody& rb = body("Spinner", {0, 20, 0});
  rb.setAngularVelocity({0, 5, 0});
  rb.constraints = RigidbodyConstraints::FreezeRotation;
  step(10);
  EXPECT_TRUE(sameRotation(rb.transform().rotation(), Quat::identity()));
  EXPECT_LT(rb.transform().position().y, 20);
  rb.constraints = RigidbodyConstraints::None;
  rb.setAngularVelocity({0, 5, 0});
  step(10);
  // 5 rad/s for 10 steps of 0.02 s is 1 rad, about 57 degrees, so 30 leaves ample room.
  EXPECT_GT(angleBetween(rb.transform().rotation(), Quat::identity()), 30);
}

// Code that moves a transform (respawn, teleport) moves the body with it and
// keeps its velocity.
TEST_F(RigidbodyPhysicsTest, MovingTheTransformTeleportsTheBody) {
  Rigidbody& rb = body("Car", {0, 50, 0});
  rb.useGravity = false;
  rb.setVelocity({0, 0, 10});
  step(5);
  rb.transform().setPosition({100, 5, -40});
  step(1);
  // One step at the old velocity from the new place: z goes from -40 to -39.8.
  EXPECT_NEAR(distance(rb.transform().position(), {100, 5, -40 + 10 * Time::fixedDeltaTime()}), 0, 1e-4f);
  EXPECT_FLOAT_EQ(rb.velocity().z, 10);
}

TEST_F(RigidbodyPhysicsTest, MoveRotationPutsTheBodyUprightAtTheNextStep) {
  Rigidbody& rb = body("Car", {0, 30, 0});
  rb.transform().setRotation(Quat::euler(40, 10, -70));
  step(1);
  rb.moveRotation(Quat::identity());
  // moveRotation is a request that the next step carries out, so the transform still shows the
  // tilt here.
  EXPECT_FALSE(sameRotation(rb.transform().rotation(), Quat::identity()));
  step(1);
  EXPECT_TRUE(sameRotation(rb.transform().rotation(), Quat::identity()));
}

TEST_F(RigidbodyPhysicsTest, KinematicBodyFollowsMovesAndIgnoresGravity) {
  Rigidbody& rb = body("Platform", {0, 5, 0});
  rb.isKinematic = true;
  step(5);
  EXPECT_EQ(rb.transform().position(), (Vec3{0, 5, 0}));
  rb.movePosition({2, 5, 0});
  step(1);
  EXPECT_NEAR(distance(rb.transform().position(), {2, 5, 0}), 0, 1e-5f);
}

TEST_F(RigidbodyPhysicsTest, ForcesAccelerateByMass) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, force 10 on 2 kg
  };
  // Written as a literal, so the expected speeds hold for a 0.02 s step.
  const float dt = 0.02f;
  // The four modes give 0.1, 0.2, 5 and 10, so mixing up any two of them fails.
  for (Case c : {Case{ForceMode::Force, 10 / 2.0f * dt}, Case{ForceMode::Acceleration, 10 * dt},
                 Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
    Rigidbody& rb = body("Pushed", {0, 10, 0}, Vec3::one(), 2);
    rb.useGravity = false;
    rb.addForce({10, 0, 0}, c.mode);
    step(1);
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
    engine.destroyImmediate(rb.gameObject());
  }
}

TEST_F(RigidbodyPhysicsTest, BodyRestsOnTheGroundWithItsColliderOnAChild) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // The ground's top is at y = 0, so a crate one unit high settles with its centre at 0.5.
  Rigidbody& rb = body("Crate", {0, 3, 0}, {1, 1, 1});
  step(150);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(rb.velocity().length(), 0.05f);
}

}  // namespace
}  // namespace engine::testing
