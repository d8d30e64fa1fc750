// The driving camera through falls and respawns on every level: whatever the
// car goes through, the view is never drawn from inside the car or from inside
// (or through) the course.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/ScriptDriver.h"
#include "level/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/course/Autopilot.h"
#include "scenes/course/CourseFile.h"
#include "support/HeadlessGame.h"

namespace game {
namespace {

using engine::Vec3;

constexpr float kCarMargin = 0.2f;   // metres of air the camera keeps from the car's body
constexpr int kFalls = 3;
constexpr double kCutSceneSeconds = 9.1;

bool inside(const engine::OrientedBox& box, Vec3 point, float margin) {
  const Vec3 local = box.rotation.inverse() * (point - box.center);
  return std::fabs(local.x) < box.halfExtents.x + margin && std::fabs(local.y) < box.halfExtents.y + margin &&
         std::fabs(local.z) < box.halfExtents.z + margin;
}

// What is wrong with the view this frame, or "" when nothing is.
std::string viewFault(engine::Engine& e) {
  const engine::DriveCamera& camera = *engine::DriveCamera::instance;
  const engine::VehicleController& car = *engine::VehicleController::instance;
  const Vec3 eye = camera.position();
  for (engine::Collider* c : e.findObjectsOfType<engine::Collider>()) {
    if (c->isTrigger || !c->enabled()) continue;
    if (c->attachedRigidbody() == car.body()) {
      if (inside(c->worldBox(), eye, kCarMargin)) return "inside the car";
    } else if (!c->attachedRigidbody() && c->shapeKind() == engine::MeshShape::Box && inside(c->worldBox(), eye, 0)) {
      return "inside " + c->gameObject().name;
    }
  }
  const Vec3 focus = car.transform().position() + Vec3::up() * camera.lookHeight;
  const Vec3 toEye = eye - focus;
  engine::RaycastHit hit;
  if (toEye.length() > 0.01f &&
      engine::PhysicsWorld::current().raycast(focus, toEye, toEye.length(), hit, car.body())) {
    return "the car is hidden behind " + hit.collider->gameObject().name;
  }
  return "";
}

// Whether a line starting with `prefix` was written since `from` lines ago.
bool loggedSince(engine::Engine& e, size_t from, const std::string& prefix) {
  const auto& lines = e.log().lines();
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i].rfind(prefix, 0) == 0) return true;
  }
  return false;
}

class DriveCameraFalls : public ::testing::TestWithParam<int> {};

TEST_P(DriveCameraFalls, NeverLooksFromInsideTheCarOrTheCourse) {
  const int level = GetParam();
  testing_support::HeadlessGame headless;
  headless.driveLevel(level);
  ScriptDriver& driver = headless.driver();
  engine::Engine& e = headless.engine();
  const bool cutScene = gameManager::playsCutScene(level);
  driver.execute(cutScene ? "seconds 9.2" : "frames 1");

  // Past the first checkpoint, so a fall puts the car back on the course.
  const double limit = e.clock().time + 60;
  while (!loggedSince(e, 0, "PLAYER_POSITION_RESPAWN") && e.clock().time < limit) driver.execute("frames 10");
  ASSERT_TRUE(loggedSince(e, 0, "PLAYER_POSITION_RESPAWN")) << "no checkpoint reached";

  for (int fall = 0; fall < kFalls; ++fall) {
    const size_t before = e.log().lines().size();
    // Off the side of the course, so the car falls past the deck's edge.
    const engine::Transform& car = engine::VehicleController::instance->transform();
    const Vec3 off = car.position() + car.right() * (fall % 2 ? -14.0f : 14.0f) + Vec3{0, -1.5f, 0};
    driver.execute("teleport " + std::to_string(off.x) + " " + std::to_string(off.y) + " " + std::to_string(off.z));
    int framesAfterRespawn = -1;
    for (int frame = 0; frame < 900 && framesAfterRespawn < 120; ++frame) {
      driver.execute("frames 1");
      const std::string fault = viewFault(e);
      ASSERT_EQ(fault, "") << "fall " << fall + 1 << ", frame " << frame;
      if (framesAfterRespawn >= 0) ++framesAfterRespawn;
      if (framesAfterRespawn < 0 && loggedSince(e, before, "RESPAWNNNN_P")) framesAfterRespawn = 0;
    }
    ASSERT_GE(framesAfterRespawn, 0) << "fall " << fall + 1 << ": the car never came back";
  }
}

INSTANTIATE_TEST_SUITE_P(Game, DriveCameraFalls, ::testing::Range(0, kLevelCount), [](const auto& info) {
  const int level = info.param + 1;
  return std::string(level < 10 ? "Level0" : "Level") + std::to_string(level);
});

}  // namespace
}  // namespace game
