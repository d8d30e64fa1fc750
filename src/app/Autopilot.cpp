/*
 * Steers the car along the racing line by writing the static gas, brake and steer of VehicleInput,
 * and adds the script commands that switch this on and move the car. Each update first needs an
 * active car, a line with a segment and a level that has handed over its controls; failing one of
 * these, it lets go of the inputs. Otherwise steerAlong finds the car's place on the line and
 * derives the inputs from it. That place narrows the next frame's search, so a new line or a long
 * jump has to start the search afresh.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/ScriptDriver.h"
#include "level/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleWheel.h"
#include "scenes/course/RacingLine.h"

namespace game {

using engine::Vec3;
using engine::VehicleController;
using engine::VehicleInput;

namespace {

constexpr float kLostDistance = 12;      // a car further than this from where it was has been moved
constexpr float kBrakingDecel = 5;       // m/s² the autopilot counts on when slowing for what is ahead
constexpr float kBrakingHorizon = 80;    // metres of line it looks down for slower stretches
constexpr float kDefaultWheelBase = 2.7f;

// Null unless the car is active and has a body, so callers may use body() unchecked.
VehicleController* drivenCar() {
  VehicleController* car = VehicleController::instance.get();
  return car && car->gameObject().activeInHierarchy() && car->body() ? car : nullptr;
}

float wheelBaseOf(const VehicleController& car) {
  // With no wheels front stays below rear, and with all mounts at one z they are equal; both cases
  // take the default. Mounts at z 1.4 and -1.2 give 2.6.
  float front = -1e9f, rear = 1e9f;
  for (const engine::VehicleWheel* w : car.wheels()) {
    front = std::max(front, w->mountPosition.z);
    rear = std::min(rear, w->mountPosition.z);
  }
  return front > rear ? front - rear : kDefaultWheelBase;
}

}  // namespace

Autopilot& Autopilot::ensure(engine::Engine& engine) {
  if (Autopilot* existing = instance.get()) return *existing;
  engine::GameObject& holder = engine.createObject("Autopilot");
  // The holder outlives scene loads, so driving switched on in one scene goes on in the next.
  engine.dontDestroyOnLoad(holder);
  return holder.addComponent<Autopilot>();
}

void Autopilot::awake() { instance = this; }

void Autopilot::setDriving(bool on) {
  // Only a change from on to off releases the inputs; switching off twice leaves whatever the
  // player holds now.
  if (driving && !on) release();
  driving = on;
  tracking_ = false;
}

void Autopilot::onDisable() {
  // The inputs are static and would keep their last values. driving itself stays set.
  if (driving) release();
}

// Lets go of the pad: the car coasts as if the player put it down.
void Autopilot::release() {
  controls_ = {};
  VehicleInput::gas = 0.0f;
  VehicleInput::brake = 0.0f;
  VehicleInput::steer = 0.0f;
}

RacingLine* Autopilot::findLine() {
  RacingLine* line = line_.get();
  if (line && line->gameObject().activeInHierarchy()) return line;
  line = engineOf(*this).findObjectOfType<RacingLine>();
  line_ = line;
  // The remembered segment belongs to the line before, so the next search must cover the whole new
  // one.
  tracking_ = false;
  return line;
}

// A player may drive only while the level hands over the controls: not during
// the opening fly-over, for one.
bool Autopilot::playerMayDrive() {
  const gameManager* level = gameManager::instance.get();
  // A scene without a level controller has nothing to hold the car back.
  return !level || level->enableControls;
}

void Autopilot::update() {
  if (!driving) return;
  VehicleController* car = playerMayDrive() ? drivenCar() : nullptr;
  RacingLine* line = car ? findLine() : nullptr;
  if (!car || !line || line->segmentCount() < 1) {
    tracking_ = false;
    // Runs on every waiting frame, so no gas from an earlier stretch lingers through a fly-over or
    // a scene change.
    release();
    return;
  }
  controls_ = steerAlong(*line, *car);
  VehicleInput::gas = controls_.gas;
  VehicleInput::brake = controls_.brake;
  VehicleInput::steer = controls_.steer;
}

// Pure pursuit of a point down the line for the steering; for the speed, the
// slowest of the line's speeds ahead, each eased by the distance left to brake.
Autopilot::Controls Autopilot::steerAlong(const RacingLine& line, VehicleController& car) {
  const engine::Transform& course = line.transform();
  const engine::Transform& body = car.transform();
  const Vec3 position = body.position();
  // The line lives in the course's local space: the car's position goes into it here, and the aim
  // point comes back out through world space into the car's own frame.
  const Vec3 local = course.inverseTransformPoint(position);

  const bool moved = !tracking_ || engine::distance(position, lastPosition_) > kLostDistance;
  // From segment 10 this asks for 9 to 14 only, so the car is not matched to another stretch that
  // passes close by. After a jump the whole line is searched.
  const RacingLine::Place place = moved ? line.nearest(local) : line.nearest(local, segment_ - 1, segment_ + 4);
  tracking_ = true;
  lastPosition_ = position;
  segment_ = place.segment;
  along_ = place.along;
  offset_ = place.offset;

  const float speed = car.forwardSpeed();
  // Looks further ahead with speed: 6 m up to 2 m/s, 15 m at 20 m/s, and no more than 22 m from 34
  // m/s on.
  const float lookAhead = std::clamp(5.0f + 0.5f * std::fabs(speed), 6.0f, 22.0f);
  const Vec3 aim = body.inverseTransformPoint(course.transformPoint(line.positionAt(along_ + lookAhead)));

  Controls c;
  const float reachSq = aim.x * aim.x + aim.z * aim.z;
  // A point within a centimetre gives no direction and would divide by almost zero.
  if (reachSq > 1e-4f) {
    // The arc through car and point has curvature 2x/d². A point 2 m aside and 14 m ahead gives
    // 4/200 = 0.02, about 3.1° of wheel for a 2.7 m wheel base, or 0.1 of the steering at a 30°
    // limit.
    const float curvature = 2 * aim.x / reachSq;
    const float wheelAngle = std::atan(curvature * wheelBaseOf(car)) * engine::kRadToDeg;
    const float grip = std::clamp(std::fabs(speed) / car.topSpeed(), 0.0f, 1.0f);
    const float limit = car.maxSteerAngle + (car.highSpeedSteerAngle - car.maxSteerAngle) * grip;
    c.steer = std::clamp(wheelAngle / std::max(limit, 1.0f), -1.0f, 1.0f);
  }

  float target = line.speedAt(along_);
  for (float d = 2; d <= kBrakingHorizon; d += 2) {
    const float ahead = line.speedAt(along_ + d);
    // The speed from which braking still meets the slower stretch: 10 m/s wanted 30 m ahead allows
    // sqrt(100 + 300) = 20 m/s here.
    target = std::min(target, std::sqrt(ahead * ahead + 2 * kBrakingDecel * d));
  }
  const float error = target - speed;
  // On target the gas is 0.2, and it is full from 1.6 m/s below. Between 0.4 and 1 m/s too fast
  // the car coasts; beyond that the brake grows, full at about 4.3 over.
  if (error >= -1.0f) {
    c.gas = std::clamp(0.2f + 0.5f * error, 0.0f, 1.0f);
  } else if (speed > 2) {
    c.brake = std::clamp(0.3f * (-error - 1.0f), 0.0f, 1.0f);
  }
  return c;
}

// After a release the inputs read zero, while along and offset keep the last place found.
void Autopilot::describe(engine::Json& out) const {
  out["driving"] = driving;
  out["along"] = along_;
  out["offset"] = offset_;
  out["gas"] = controls_.gas;
  out["brake"] = controls_.brake;
  out["steer"] = controls_.steer;
}

// ---------------------------------------------------------------- commands

namespace {
float coordinate(const std::string& text, const char* axis) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    throw ScriptError(std::string("teleport: ") + axis + " must be a number, got '" + text + "'");
  }
  return v;
}
}  // namespace

void addCourseCommands(ScriptDriver& driver, engine::Engine& engine) {
  driver.addCommand("autopilot", [&engine](const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) throw ScriptError("expected: autopilot on|off");
    Autopilot::ensure(engine).setDriving(args[0] == "on");
  });
  driver.addCommand("teleport", [](const std::vector<std::string>& args) {
    if (args.size() != 3) throw ScriptError("expected: teleport X Y Z");
    const Vec3 to{coordinate(args[0], "X"), coordinate(args[1], "Y"), coordinate(args[2], "Z")};
    VehicleController* car = drivenCar();
    if (!car) throw ScriptError("teleport: there is no car in this scene");
    // Put down where asked, upright on its heading and at rest, as a marshal would.
    engine::Transform& t = car->transform();
    // The autopilot notices a move of more than 12 m by itself and searches the whole line again.
    const float yaw = t.eulerAngles().y;
    t.setPositionAndRotation(to, engine::Quat::euler(0, yaw, 0));
    engine::Rigidbody& rb = *car->body();
    rb.setVelocity({});
    rb.setAngularVelocity({});
  });
}

}  // namespace game
