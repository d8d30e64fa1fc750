/*
 * Builds a course in an engine of its own, lets the autopilot drive it frame by frame and returns
 * what happened as a TrialReport. One Trial is shared by reference: the trigger callbacks write
 * scores and flags into it, and the loop in driveCourse reads them after each frame to decide
 * whether to go on. A checkpoint stores the position a later fall returns the car to; a fall with
 * none stored ends the run unfinished.
 */
#include "scenes/course/CourseTrial.h"

#include <chrono>
#include <cstdio>

#include "app/Autopilot.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/course/CourseBuilder.h"
#include "scenes/course/RacingLine.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kSlowMotionDelay = 0.5f;     // game seconds from entry to slow motion
constexpr float kSlowMotionScale = 0.8f;
constexpr float kUprightSnapSeconds = 3;     // real seconds
constexpr float kRespawnHoldSeconds = 0.3f;  // game seconds the car is held after a respawn
constexpr float kRespawnYaw = 0.9f;

// What the stand-ins share: the car and what they have seen.
struct Trial {
  TrialReport report;
  engine::Handle<GameObject> car;
  bool haveCheckpoint = false;
  Vec3 checkpoint{};
  bool restartNeeded = false;

  // Null once the car's handle is empty or if it has no Rigidbody, so callers test the result;
  // carSpeed() then reads as 0.
  engine::Rigidbody* body() const { return car ? car->getComponent<engine::Rigidbody>() : nullptr; }
  float carSpeed() const {
    auto* rb = body();
    return rb ? rb->velocity().length() : 0.0f;
  }
};

bool isCar(engine::Collider& other) { return other.tag() == "Player"; }

// Each stand-in reacts to the car's collider only, as the game's components do.
class StandIn : public engine::Component {
 public:
  explicit StandIn(Trial& trial) : trial_(trial) {}

 protected:
  Trial& trial_;
};

class FinishStandIn : public StandIn {
 public:
  using StandIn::StandIn;
  void onTriggerEnter(engine::Collider& other) override {
    // Only the first crossing counts, so a second contact cannot overwrite finishTime.
    if (!isCar(other) || trial_.report.finished) return;
    trial_.report.finished = true;
    trial_.report.finishTime = engine::Time::time();
  }
};

class CheckpointStandIn : public StandIn {
 public:
  using StandIn::StandIn;
  void onTriggerEnter(engine::Collider& other) override {
    if (!isCar(other) || !trial_.car) return;
    ++trial_.report.checkpoints;
    trial_.haveCheckpoint = true;
    // Keeps where the car was on entry, not the trigger's own position, and no heading: a respawn
    // turns the car to kRespawnYaw instead. A later checkpoint replaces an earlier one.
    trial_.checkpoint = trial_.car->transform().position();
  }
};

// Puts the car back on the last checkpoint, held still for a moment; before any
// checkpoint the game restarts the level, which ends the trial.
class RespawnStandIn : public StandIn {
 public:
  using StandIn::StandIn;
  void onTriggerEnter(engine::Collider& other) override {
    engine::Time::setTimeScale(1);
    if (!isCar(other)) return;
    // Counted before the checkpoint test, so the fall that ends a trial is in the report too.
    ++trial_.report.falls;
    engine::Rigidbody* rb = trial_.body();
    if (!trial_.haveCheckpoint || !rb) {
      trial_.restartNeeded = true;
      return;
    }
    // Frozen before it is moved, so the car stays at the checkpoint until release() lifts the
    // constraints.
    rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    trial_.car->transform().setPositionAndRotation(trial_.checkpoint, engine::Quat::euler(0, kRespawnYaw, 0));
    startRoutine(release());
  }

 private:
  engine::Routine release() {
    co_await engine::waitForSeconds(kRespawnHoldSeconds);
    // The body is looked up again after the wait, since a pointer taken before it could have gone
    // stale.
    if (engine::Rigidbody* rb = trial_.body()) rb->constraints = engine::RigidbodyConstraints::None;
  }
};

// A jump taken fast enough goes into slow motion half a second later, and the
// car is snapped upright, facing the world's forward, for up to 3 real seconds.
class SlowMotionStandIn : public StandIn {
 public:
  using StandIn::StandIn;
  void onTriggerEnter(engine::Collider& other) override {
    if (!isCar(other)) return;
    const float speed = trial_.carSpeed();
    // Recorded before the threshold, so a jump taken too slowly still shows how close it came:
    // entering at 12 reports 12.0 and no jump, while exactly 15 counts as one.
    trial_.report.fastestSlowMotionEntry = std::max(trial_.report.fastestSlowMotionEntry, speed);
    if (speed < kSlowMotionSpeed) return;
    ++trial_.report.slowMotionJumps;
    startRoutine(slowMotion());
  }
  // Turns the body on physics steps while upright_ is set. The snap ends at whichever comes first:
  // the rotation reading as identity here, or the real-time wait in slowMotion() running out.
  void fixedUpdate() override {
    engine::Rigidbody* rb = trial_.body();
    if (!upright_ || !rb) return;
    rb->moveRotation(engine::Quat::identity());
    if (engine::sameRotation(rb->transform().rotation(), engine::Quat::identity())) upright_ = false;
  }

 private:
  engine::Routine slowMotion() {
    co_await engine::waitForSeconds(kSlowMotionDelay);
    // Nothing in this routine puts the scale back; it stays at 0.8 until a respawn volume is
    // entered and sets it to 1.
    engine::Time::setTimeScale(kSlowMotionScale);
    upright_ = true;
    co_await engine::waitForSecondsRealtime(kUprightSnapSeconds);
    upright_ = false;
  }
  bool upright_ = false;
};

class CountingStandIn : public StandIn {
 public:
  // The pointer to member picks which report field to raise, so one class serves both fires and
  // fireOuts.
  CountingStandIn(Trial& trial, int TrialReport::*counter) : StandIn(trial), counter_(counter) {}
  void onTriggerEnter(engine::Collider& other) override {
    if (isCar(other)) ++(trial_.report.*counter_);
  }

 private:
  int TrialReport::*counter_;
};

// The callbacks and the components they add hold a reference to `trial`, so it must outlive the
// engine they run in.
CourseAttachments standIns(Trial& trial) {
  CourseAttachments a;
  a.finishTrigger = [&trial](GameObject& o, const CourseVolume&) { o.addComponent<FinishStandIn>(trial); };
  a.checkpoint = [&trial](GameObject& o, const CourseVolume&) { o.addComponent<CheckpointStandIn>(trial); };
  a.respawnVolume = [&trial](GameObject& o, const CourseVolume&) { o.addComponent<RespawnStandIn>(trial); };
  a.slowMotionZone = [&trial](GameObject& o, const CourseVolume&) { o.addComponent<SlowMotionStandIn>(trial); };
  a.fire = [&trial](GameObject& o, const CourseVolume&) { o.addComponent<CountingStandIn>(trial, &TrialReport::fires); };
  a.fireOut = [&trial](GameObject& o, const CourseVolume&) { o.addComponent<CountingStandIn>(trial, &TrialReport::fireOuts); };
  return a;
}

}  // namespace

std::string TrialReport::summary() const {
  char text[320];
  // snprintf cuts the text off at the buffer's size rather than overrunning it. An unfinished run
  // shows the game time it ran, as finishTime would still be 0.
  std::snprintf(text, sizeof text,
                "%s at %.1f s game time (%ld frames), %d falls, %d checkpoints, %d slow-motion jumps (fastest entry %.1f), "
                "%d fires, %d fire-outs, top speed %.1f, worst offset %.1f, last at (%.1f, %.1f, %.1f)",
                finished ? "finished" : "NOT finished", finished ? finishTime : gameSeconds, frames, falls, checkpoints,
                slowMotionJumps, fastestSlowMotionEntry, fires, fireOuts, topSpeed, worstOffset, lastPosition.x,
                lastPosition.y, lastPosition.z);
  return text;
}

TrialReport driveCourse(const CourseFile& course, const TrialOptions& options) {
  const auto wallStart = std::chrono::steady_clock::now();
  Trial trial;
  {
    engine::Engine engine;
    engine::PhysicsWorld::install(engine);
    engine.registerScene("Game", [&](engine::Engine& e) {
      GameObject& root = e.createObject("Course");
      buildCourse(course, root, standIns(trial));
      root.setActive(true);
      // The car's position is the course's start raised by the wheel radius plus 0.05: a radius of
      // 0.35 lifts it by 0.40.
      const Vec3 start = course.startPosition + Vec3{0, options.car.wheelRadius + 0.05f, 0};
      GameObject& car = engine::buildCar(e, options.car, start, nullptr, false);
      car.transform().setRotation(engine::Quat::euler(0, course.startYaw, 0));
      car.setActive(true);
      trial.car = car;
    });
    engine.loadScene("Game");
    // One frame runs before the autopilot takes over; it is not counted in report.frames.
    engine.frame(options.frameTime);
    Autopilot& autopilot = Autopilot::ensure(engine);
    autopilot.setDriving(true);

    const double limit = options.timeLimit > 0 ? options.timeLimit : course.timeLimit;
    TrialReport& r = trial.report;
    // Ends on a finish, on a fall before any checkpoint, or at the time limit; only the first sets
    // `finished`. The limit is game time, so slow motion allows more frames before it is reached.
    while (!r.finished && !trial.restartNeeded && engine::Time::time() < limit) {
      engine.frame(options.frameTime);
      ++r.frames;
      if (auto* car = engine::VehicleController::instance.get()) {
        r.topSpeed = std::max(r.topSpeed, car->speed());
        // In the air the car is off the line's arc by design; on the wheels it is a mistake.
        if (car->wheelsOnGround() == 4) r.worstOffset = std::max(r.worstOffset, autopilot.offset());
      }
    }
    // Time and position are read while the engine still exists; it is destroyed at the end of this
    // block.
    r.gameSeconds = engine::Time::time();
    if (trial.car) r.lastPosition = trial.car->transform().position();
  }
  // Taken after the engine is gone, so the figure covers set-up and teardown as well as the drive.
  trial.report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return trial.report;
}

}  // namespace game
