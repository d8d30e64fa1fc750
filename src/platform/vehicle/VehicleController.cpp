/*
 * Drives one car: each frame it reads the player's input, poses the wheels and mixes the sound,
 * and each physics step it turns that input into forces. A step first makes sure the wheel list
 * and the raycast vehicle are current, then checks for a crash, works out the controls, steps the
 * vehicle, adds the body forces and reports back to the wheels. Wheel indexes are shared between
 * the wheel list, the axle pairs and the raycast vehicle, so the three must be rebuilt together.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleWheel.h"

namespace engine {

namespace {
constexpr float kReverseTopSpeed = 11;
constexpr float kStandstill = 0.6f;       // m/s under which the brake pedal becomes reverse
constexpr float kCrashSpeedChange = 6;    // m/s lost or gained in one step
constexpr float kMaxStat = 1.1f;

float moveTowards(float from, float to, float maxStep) {
  return from + std::clamp(to - from, -maxStep, maxStep);
}
// The engine's pull fades out over the last stretch to the car's top speed.
float pullAt(float speed, float top) { return std::clamp((top * 1.03f - speed) / (top * 0.12f), 0.0f, 1.0f); }
}  // namespace

Rigidbody* VehicleController::body() const { return gameObject().getComponent<Rigidbody>(); }

float VehicleController::speed() const {
  const Rigidbody* rb = body();
  return rb ? rb->velocity().length() : 0.0f;
}

// Signed: negative while the car rolls backwards, which the reversing logic relies on.
float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = body();
  return rb ? dot(rb->velocity(), transform().forward()) : 0.0f;
}

// Runs from 30 m/s at stat 0 to 40 at kMaxStat; a stat of 0.55 gives 35.
float VehicleController::topSpeed() const { return 30 + 10 * std::clamp(topSpeedStat, 0.0f, kMaxStat) / kMaxStat; }

void VehicleController::awake() {
  instance = this;
  audio_.createSources(*this);
}

void VehicleController::onDisable() {
  car_.drop();
  wheels_.clear();
  wheelLives_.clear();
  // Forgotten so that a car switched on again at another speed does not count the difference as a
  // crash.
  haveLastVelocity_ = false;
}

// The wheels are held as plain pointers, so their life tokens are checked here before the pointers
// are followed. An empty list counts as not intact, which makes the next physics step search
// again.
bool VehicleController::wheelsIntact() const {
  return !wheels_.empty() && std::all_of(wheelLives_.begin(), wheelLives_.end(), alive);
}

void VehicleController::findWheels() {
  wheels_.clear();
  wheelLives_.clear();
  std::vector<Transform*> stack{&transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    auto* wheel = t->gameObject().getComponent<VehicleWheel>();
    if (wheel && wheel->vehicle() == this && t->gameObject().activeInHierarchy()) {
      wheels_.push_back(wheel);
      wheelLives_.push_back(wheel->life());
    }
    const auto& children = t->children();
    // Pushed in reverse so that the stack yields children in their own order, which gives the
    // wheels a steady numbering.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  // Left and right wheels that share an axle get an anti-roll bar.
  axles_.clear();
  for (size_t i = 0; i < wheels_.size(); ++i) {
    for (size_t j = i + 1; j < wheels_.size(); ++j) {
      const Vec3 a = wheels_[i]->mountPosition, b = wheels_[j]->mountPosition;
      // Two wheels pair up when they are within 0.2 along the car and on opposite sides; a wheel
      // on the centre line, with x of 0, never pairs. The left one is stored first.
      if (std::fabs(a.z - b.z) > 0.2f || a.x * b.x >= 0) continue;
      axles_.push_back(a.x < b.x ? std::pair{i, j} : std::pair{j, i});
    }
  }
}

void VehicleController::fixedUpdate() {
  Rigidbody* rb = body();
  if (!rb) return;
  if (nitroEnabled && !nitroSourcesMade_) {
    audio_.createNitroSources(*this);
    nitroSourcesMade_ = true;
  }
  if (engineRunning && !engineWasRunning_) audio_.playOneShot(*this, VehicleSound::EngineStart, "engine_start", 0.8f);
  engineWasRunning_ = engineRunning;

  if (!wheelsIntact()) {
    findWheels();
    // The vehicle was built for the old list, so it has to go before ready() builds one for the
    // new wheels.
    car_.drop();
  }
  if (!car_.ready(*rb, wheels_, suspension)) return;
  const float dt = Time::fixedDeltaTime();
  listenForCrash(*rb);
  car_.step(drive(dt), dt);
  assist(*rb, dt);
  car_.reportWheels(wheels_);
  if (gearbox_.shifted()) audio_.playOneShot(*this, VehicleSound::GearShift, "gear_shift", 0.5f);
}

RaycastCar::Controls VehicleController::drive(float dt) {
  const float v = forwardSpeed();
  const float gas = std::clamp(gasInput, 0.0f, 1.0f);
  const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
  // The pedals swap roles only at a standstill: braking on when stopped reverses,
  // gas while reversing brakes until the car stops and then drives forward.
  if (!reversing_ && brake > 0.05f && gas < 0.05f && v < kStandstill) reversing_ = true;
  // Rolling back at 3 m/s, gas leaves the flag set and acts as the brake. Once the speed is within
  // 0.6 m/s of standstill the flag clears, and the same step already drives forward.
  if (reversing_ && gas > 0.05f && v > -kStandstill) reversing_ = false;

  const float pedal = reversing_ ? brake : gas;
  const float stopping = reversing_ ? gas : brake;
  const float throttle = engineRunning ? pedal : 0.0f;
  gearbox_.update(v, topSpeed(), throttle, reversing_, engineRunning, dt);

  RaycastCar::Controls c;
  // Any stopping pedal wins over the driving one, so with both pressed there is no engine force.
  if (stopping > 0) {
    c.brakeForce = brakeForce * stopping;
  } else if (reversing_) {
    // The pull is full up to about 10 m/s backwards and fades to nothing at 11.33.
    c.engineForce = -reverseForce * throttle * pullAt(-v, kReverseTopSpeed);
  } else {
    const float stat = std::clamp(accelerationStat, 0.0f, kMaxStat);
    c.engineForce = engineForce * (1 + 0.5f * stat) * gearbox_.pull() * pullAt(v, topSpeed()) * throttle;
  }
  // Added whenever the engine does not push, so a coasting car slows down by itself.
  if (c.engineForce == 0) c.brakeForce += rollingResistance;

  const bool boost = nitroEnabled && nitroInput && engineRunning && !reversing_ && nitroLeft_ > 0;
  nitroBoost_ = boost ? 1.0f : 0.0f;
  // The store runs from 0 to 1: boosting empties a full one in nitroSeconds, and refilling takes
  // four times as long.
  nitroLeft_ = std::clamp(nitroLeft_ + dt / nitroSeconds * (boost ? -1.0f : 0.25f), 0.0f, 1.0f);

  const float grip = std::clamp(std::fabs(v) / topSpeed(), 0.0f, 1.0f);
  // The steering limit slides from maxSteerAngle at rest to highSpeedSteerAngle at top speed, and
  // the wheels turn towards it by at most steerSpeed * dt per step.
  const float limit = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * grip;
  steerDegrees_ = moveTowards(steerDegrees_, std::clamp(steerInput, -1.0f, 1.0f) * limit, steerSpeed * dt);
  c.steerDegrees = steerDegrees_;
  return c;
}

// Air resistance, nitro, downforce and anti-roll on the road; in the air the car
// levels itself so that a jump lands on the wheels.
void VehicleController::assist(Rigidbody& rb, float dt) {
  const Vec3 v = rb.velocity();
  const float s = v.length();
  const Vec3 up = transform().up();
  rb.addForce(v * (-airResistance * s));
  if (nitroBoost_ > 0) rb.addForce(transform().forward() * (nitroForce * nitroBoost_));
  if (car_.wheelsOnGround() > 0) {
    rb.addForce(up * (-downforce * s * s));
    for (auto [i, j] : axles_) {
      VehicleWheel& left = *wheels_[i];
      VehicleWheel& right = *wheels_[j];
      if (!left.grounded || !right.grounded) continue;
      const float l = car_.restLength() - car_.suspensionLength(static_cast<int>(i));
      const float r = car_.restLength() - car_.suspensionLength(static_cast<int>(j));
      // If the left spring is pressed in 0.10 and the right 0.04, the left side is pushed up and
      // the right down by 0.06 * antiRoll. The two forces cancel out, so they only resist the
      // lean.
      const float push = (l - r) * antiRoll;
      rb.addForceAtPosition(up * push, transform().transformPoint(left.mountPosition));
      rb.addForceAtPosition(up * -push, transform().transformPoint(right.mountPosition));
    }
    return;
  }
  // The cross product is the axis that turns the car upright, and its length is the sine of the
  // tilt. It also vanishes when the car is exactly upside down, which is why that case needs an
  // axis of its own.
  Vec3 axis = cross(up, Vec3::up());
  if (axis.length() < 0.05f && up.y < 0) axis = transform().forward() * 0.5f;  // upside down: roll
  const Vec3 w = rb.angularVelocity();
  const Vec3 yaw = Vec3::up() * dot(w, Vec3::up());
  const Vec3 tilt = w - yaw;
  // Spin about the vertical is kept and only the tilting part is eased towards the correction. The
  // min keeps a long step from overshooting.
  rb.setAngularVelocity(yaw + lerp(tilt, axis * airUpright, std::min(1.0f, 3.0f * dt)));
}

void VehicleController::listenForCrash(Rigidbody& rb) {
  const Vec3 v = rb.velocity();
  const bool held = rb.isKinematic || rb.constraints != RigidbodyConstraints::None;
  if (haveLastVelocity_ && !held) {
    // Gravity's share of the change is taken out, so free fall gives no jolt.
    const Vec3 fall{0, PhysicsWorld::kGravity * Time::fixedDeltaTime(), 0};
    const float jolt = (v - lastVelocity_ - fall).length();
    if (jolt > kCrashSpeedChange) {
      // A jolt of 10 m/s plays at half volume, and 20 or more at full.
      audio_.playOneShot(*this, VehicleSound::Crash, "crash", std::clamp(jolt / 20.0f, 0.2f, 1.0f));
    }
  }
  lastVelocity_ = v;
  // After being held, the first free step only records a speed, so the release itself is not heard
  // as a crash.
  haveLastVelocity_ = !held;
}

void VehicleController::update() {
  // Without control the input fields keep their values, so what other code writes there still
  // drives the car.
  if (canControl) {
    const VehicleInput::Sample in = VehicleInput::read();
    gasInput = in.gas;
    brakeInput = in.brake;
    steerInput = in.steer;
    nitroInput = in.nitro;
  }
  float slip = 0;
  // Wheels may have gone since the last physics step; clearing the list keeps the loop off dead
  // pointers and makes the next step search again.
  if (!wheelsIntact()) wheels_.clear();
  for (size_t i = 0; i < wheels_.size(); ++i) {
    wheels_[i]->showPose(car_.suspensionLength(static_cast<int>(i)), suspension.restLength);
    // One skid source serves the whole car, so the wheel that slips most decides.
    slip = std::max(slip, wheels_[i]->slip);
  }
  if (auto& mix = hooks->engineSoundUpdate) {
    mix(*this);
  } else {
    audio_.mixEngine(*this);
  }
  if (auto& mix = hooks->brakeSoundUpdate) {
    mix(*this);
  } else {
    audio_.mixBrake(*this);
  }
  audio_.mixEffects(*this, nitroBoost_, slip);
}

void VehicleController::describe(Json& out) const {
  out["speed"] = speed();
  out["gear"] = gear();
  out["rpm"] = rpm();
  out["engineRunning"] = engineRunning;
  out["canControl"] = canControl;
}

}  // namespace engine
