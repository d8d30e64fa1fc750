#include "scenes/course/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "level/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/HudController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleWheel.h"
#include "scenes/course/RacingLine.h"

namespace game {

using engine::HudController;
using engine::Vec3;
using engine::VehicleController;
using engine::VehicleInput;

namespace {

constexpr float kLostDistance = 12;      // a car further than this from where it was has been moved
constexpr float kBrakingHorizon = 80;    // metres of line it looks down for slower stretches
constexpr float kDefaultWheelBase = 2.7f;
constexpr float kBrakeTrimFrom = 0.5f;   // m/s over the speed wanted before the brake trims it
constexpr float kBrakeTrimGain = 0.3f;   // brake per m/s over that
constexpr float kMostOwed = 0.25f;       // input-frames a control may run behind or ahead
constexpr float kLeastSteer = 0.025f;    // steering asked for below this is not tapped in
constexpr float kLoopRiseFrom = 0.5f;    // the aim's height over the car's floor, over its distance
constexpr float kLoopRiseFull = 0.8f;
constexpr float kNearestAim = 0.7f;      // of the look-ahead the aim comes in by, at most

float wheelBaseOf(const VehicleController& car) {
  float front = -1e9f, rear = 1e9f;
  for (const engine::VehicleWheel* w : car.wheels()) {
    front = std::max(front, w->mountPosition.z);
    rear = std::min(rear, w->mountPosition.z);
  }
  return front > rear ? front - rear : kDefaultWheelBase;
}

// Holds or lets go of an on-screen control the way a finger (or a key) does.
void hold(HudController* control, bool down) {
  engine::Button* button = control ? control->button() : nullptr;
  if (!button) return;
  if (down && !control->pressing) button->pointerDown();
  if (!down && control->pressing) button->pointerUp();
}

// A button control only ramps up while held and back down once let go. To get
// an input in between, it is held on the frames that pay back what its input
// has fallen short of the value wanted so far: over a few frames the input
// averages that value, however small, with no lean to either side.
void holdTowards(HudController* control, float wanted, float& owed) {
  if (!control) return;
  owed = std::clamp(owed + wanted - control->input, -kMostOwed, kMostOwed);
  hold(control, owed > 0);
}

struct OnScreenControls {
  HudController* gas = nullptr;
  HudController* brake = nullptr;
  HudController* steerLeft = nullptr;
  HudController* steerRight = nullptr;
};

OnScreenControls onScreenControls() {
  OnScreenControls found;
  for (HudController* c : HudController::active()) {
    if (c->isGas && !found.gas) found.gas = c;
    if (c->isBrake && !found.brake) found.brake = c;
    if (c->isSteerLeft && !found.steerLeft) found.steerLeft = c;
    if (c->isSteerRight && !found.steerRight) found.steerRight = c;
  }
  return found;
}

// The line's point `along` it; past its end the road runs on straight over the
// finish, and so does the point. Aiming at the very end instead would turn the
// car harder the nearer it came, and it would cross the line steering.
Vec3 pointAhead(const RacingLine& line, float along) {
  const float end = line.length();
  if (along <= end) return line.positionAt(along);
  const Vec3 last = line.positionAt(end);
  const Vec3 heading = last - line.positionAt(std::max(0.0f, end - 1));
  return heading.length() > 1e-3f ? last + heading.normalized() * (along - end) : last;
}

// A level drives through its on-screen controls; a bare course (a trial bench)
// has none, and is driven through the pad inputs.
bool inALevel() { return gameManager::instance.present(); }

}  // namespace

VehicleController* drivenCar() {
  VehicleController* car = VehicleController::instance.get();
  return car && car->gameObject().activeInHierarchy() && car->body() ? car : nullptr;
}

Autopilot& Autopilot::ensure(engine::Engine& engine) {
  if (Autopilot* existing = instance.get()) return *existing;
  engine::GameObject& holder = engine.createObject("Autopilot");
  engine.dontDestroyOnLoad(holder);
  return holder.addComponent<Autopilot>();
}

void Autopilot::awake() { instance = this; }

Autopilot::Style Autopilot::Style::novice(std::uint32_t seed) {
  Style s;
  s.reactionSeconds = 0.25f;
  s.steerNoise = 0.35f;
  s.brakingDecel = 9;
  s.seed = seed;
  return s;
}

void Autopilot::setDriving(bool on) {
  if (driving && !on) release();
  driving = on;
  tracking_ = false;
  decisions_.clear();
  noiseState_ = style.seed * 2654435761u + 1;
  waver_ = 0;
}

void Autopilot::onDisable() {
  if (driving) release();
}

// Lets go of everything it holds: the car coasts as if the player put it down.
void Autopilot::release() {
  controls_ = {};
  owed_ = {};
  const OnScreenControls pedals = onScreenControls();
  for (HudController* c : {pedals.gas, pedals.brake, pedals.steerLeft, pedals.steerRight}) hold(c, false);
  VehicleInput::gas = 0.0f;
  VehicleInput::brake = 0.0f;
  VehicleInput::steer = 0.0f;
}

// In a level it presses what a player presses, so everything a press sets off
// (the score, the pedals' drag, the start hint) happens under it too. The gas
// stays held, as a player's thumb would, and the brake trims the speed.
void Autopilot::press(const Controls& wanted, float speed, float target) {
  const OnScreenControls pedals = onScreenControls();
  hold(pedals.gas, true);
  holdTowards(pedals.brake, std::clamp(kBrakeTrimGain * (speed - target - kBrakeTrimFrom), 0.0f, 1.0f), owed_.brake);
  // A touch of steering comes out as a tap now and then; on the last straight
  // a tap caught as the finish takes the wheel would steer the car off its
  // run-off, so the smallest corrections are left out.
  const float steer = std::fabs(wanted.steer) < kLeastSteer ? 0.0f : wanted.steer;
  holdTowards(pedals.steerRight, std::max(steer, 0.0f), owed_.steerRight);
  holdTowards(pedals.steerLeft, std::max(-steer, 0.0f), owed_.steerLeft);
}

RacingLine* Autopilot::findLine() {
  RacingLine* line = line_.get();
  if (line && line->gameObject().activeInHierarchy()) return line;
  line = engineOf(*this).findObjectOfType<RacingLine>();
  line_ = line;
  tracking_ = false;
  return line;
}

// A player may drive only while the level hands over the controls: not during
// the opening fly-over, for one.
bool Autopilot::playerMayDrive() {
  const gameManager* level = gameManager::instance.get();
  return !level || level->enableControls;
}

void Autopilot::update() {
  if (!driving) return;
  VehicleController* car = playerMayDrive() ? drivenCar() : nullptr;
  RacingLine* line = car ? findLine() : nullptr;
  if (!car || !line || line->segmentCount() < 1) {
    tracking_ = false;
    release();
    return;
  }
  controls_ = steerAlong(*line, *car);
  asDriven();
  if (inALevel()) {
    press(controls_, car->forwardSpeed(), targetSpeed_);
    return;
  }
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
  const Vec3 local = course.inverseTransformPoint(position);

  const bool moved = !tracking_ || engine::distance(position, lastPosition_) > kLostDistance;
  const RacingLine::Place place = moved ? line.nearest(local) : line.nearest(local, segment_ - 1, segment_ + 4);
  tracking_ = true;
  lastPosition_ = position;
  segment_ = place.segment;
  along_ = place.along;
  offset_ = place.offset;

  const float speed = car.forwardSpeed();
  const float lookAhead = std::clamp(5.0f + 0.5f * std::fabs(speed), 6.0f, 22.0f);
  Vec3 aim = body.inverseTransformPoint(course.transformPoint(pointAhead(line, along_ + lookAhead)));
  // In a loop the line ahead bends up over the car's roof. Aimed at from far
  // along it, and measured along the car's floor alone, it would look near and
  // to the side, and the road's sideways step would be cut off the road's edge:
  // the steeper the line rises out of the floor, the nearer the aim, and the
  // more its height counts in its distance. Slopes and jumps rise less than that.
  const float rising = aim.length() > 1e-3f ? std::fabs(aim.y) / aim.length() : 0;
  const float inLoop = std::clamp((rising - kLoopRiseFrom) / (kLoopRiseFull - kLoopRiseFrom), 0.0f, 1.0f);
  if (inLoop > 0) {
    aim = body.inverseTransformPoint(
        course.transformPoint(pointAhead(line, along_ + lookAhead * (1 - kNearestAim * inLoop))));
  }

  Controls c;
  const float reachSq = aim.x * aim.x + aim.z * aim.z + inLoop * aim.y * aim.y;
  if (reachSq > 1e-4f) {
    const float curvature = 2 * aim.x / reachSq;
    const float wheelAngle = std::atan(curvature * wheelBaseOf(car)) * engine::kRadToDeg;
    const float grip = std::clamp(std::fabs(speed) / car.topSpeed(), 0.0f, 1.0f);
    const float limit = car.maxSteerAngle + (car.highSpeedSteerAngle - car.maxSteerAngle) * grip;
    c.steer = std::clamp(wheelAngle / std::max(limit, 1.0f), -1.0f, 1.0f);
  }

  float target = line.speedAt(along_);
  for (float d = 2; d <= kBrakingHorizon; d += 2) {
    const float ahead = line.speedAt(along_ + d);
    target = std::min(target, std::sqrt(ahead * ahead + 2 * style.brakingDecel * d));
  }
  if (style.fullGas) target = std::numeric_limits<float>::infinity();
  targetSpeed_ = target;
  const float error = target - speed;
  if (error >= -1.0f) {
    c.gas = std::clamp(0.2f + 0.5f * error, 0.0f, 1.0f);
  } else if (speed > 2) {
    c.brake = std::clamp(0.3f * (-error - 1.0f), 0.0f, 1.0f);
  }
  return c;
}

// What the driver's hands do with what it decided: late by its reaction time,
// with a slow wander at the wheel. The sure driver's hands do exactly that.
void Autopilot::asDriven() {
  if (style.reactionSeconds <= 0 && style.steerNoise <= 0) return;
  decisions_.emplace_back(controls_, targetSpeed_);
  const auto lateBy = static_cast<size_t>(style.reactionSeconds / std::max(engine::Time::deltaTime(), 1e-3f));
  while (decisions_.size() > lateBy + 1) decisions_.pop_front();
  std::tie(controls_, targetSpeed_) = decisions_.front();
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  const float kick = static_cast<float>(noiseState_ & 0xffff) / 32767.5f - 1;  // -1..1
  waver_ = 0.9f * waver_ + 0.1f * kick * 3;
  controls_.steer = std::clamp(controls_.steer + style.steerNoise * waver_, -1.0f, 1.0f);
}

void Autopilot::describe(engine::Json& out) const {
  out["driving"] = driving;
  out["along"] = along_;
  out["offset"] = offset_;
  out["gas"] = controls_.gas;
  out["brake"] = controls_.brake;
  out["steer"] = controls_.steer;
}

}  // namespace game
