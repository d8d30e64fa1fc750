#include "platform/vehicle/DriveCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CinematicCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

namespace {
constexpr float kSnapDistance = 40;     // further than this from where it should be: cut, don't glide
constexpr float kFixedRange = 70;       // a fixed camera is moved ahead once the car is this far
constexpr float kWallClearance = 0.3f;  // how far in front of a wall the camera stays
constexpr float kSpeedWidening = 10;    // degrees of extra field of view at top speed
constexpr float kOverturnedFrom = 0.5f;  // the car's up, heightwise, below which the view turns with it
constexpr float kUpFollow = 4;           // per second: how fast the view's up follows
constexpr float kCarJump = 8;           // metres in one frame: no car drives that far, it was moved
}  // namespace

Vec3 DriveCamera::position() const { return transform().position(); }
Quat DriveCamera::rotation() const { return transform().rotation(); }

void DriveCamera::awake() {
  instance = this;
  fieldOfView = defaultFieldOfView;
}

void DriveCamera::registerPlayerVehicle(VehicleController* vehicle, bool loadStoredCustomisation) {
  if (!vehicle && loadStoredCustomisation) {
    if (auto& pick = hooks->onMissingRegisteredVehicle) vehicle = pick(*this);
  }
  playerVehicle = vehicle;
}

void DriveCamera::findTarget() {
  if (auto& hook = hooks->onFindTarget) hook(*this);
  if (!playerVehicle && VehicleController::instance &&
      VehicleController::instance->gameObject().activeInHierarchy()) {
    playerVehicle = VehicleController::instance.get();
  }
}

void DriveCamera::update() {
  if (auto& hook = hooks->onFrameBegin) hook(*this);
  if (!playerVehicle) findTarget();
}

void DriveCamera::lateUpdate() {
  if (auto& hook = hooks->beforeRender) hook(*this);
  if (!playerVehicle) findTarget();
  if (!playerVehicle) return;
  follow(*playerVehicle, Time::deltaTime());
}

bool DriveCamera::hidden(VehicleController& car, Vec3 focus, Vec3 eye) const {
  PhysicsWorld* world = PhysicsWorld::find();
  if (!world) return false;
  const Vec3 toEye = eye - focus;
  const float length = toEye.length();
  RaycastHit hit;
  return length > 0.01f && world->raycast(focus, toEye, length, hit, car.body());
}

void DriveCamera::follow(VehicleController& car, float dt) {
  const Transform& t = car.transform();
  const Vec3 carPos = t.position();
  // A car driving on a road that turns it over (round a loop) is followed in
  // its own frame, so the view turns with the road instead of swinging round
  // behind the car at the top; a car tumbling through the air is not.
  const float overturned = std::clamp((kOverturnedFrom - t.up().y) / kOverturnedFrom, 0.0f, 1.0f);
  const Vec3 wantedUp = car.wheelsOnGround() == static_cast<int>(car.wheels().size())
                            ? lerp(Vec3::up(), t.up(), overturned).normalized()
                            : (overturned > 0 ? up_ : Vec3::up());
  const Vec3 nextUp = lerp(up_, wantedUp, 1 - std::exp(-kUpFollow * dt));
  up_ = nextUp.length() > 1e-3f ? nextUp.normalized() : Vec3::up();
  const Vec3 focus = carPos + up_ * lookHeight;
  Vec3 flat = t.forward() - up_ * engine::dot(t.forward(), up_);
  if (flat.length() > 0.1f) heading_ = flat.normalized();
  const int shownMode = cameraMode;
  // A car put somewhere else (a respawn, a marshal) is cut to, not glided after
  // through whatever lies between.
  const bool carMoved = haveLastCar_ && engine::distance(carPos, lastCarPosition_) > kCarJump;
  const bool modeChanged = shownMode != lastMode_ || carMoved;
  lastCarPosition_ = carPos;
  haveLastCar_ = true;
  const float blend = 1 - std::exp(-followSpeed * dt);
  Vec3 pos = transform().position();
  Quat rot = transform().rotation();
  float fov = defaultFieldOfView;

  auto glideTo = [&](Vec3 wanted) {
    pos = modeChanged || engine::distance(pos, wanted) > kSnapDistance ? wanted : lerp(pos, wanted, blend);
  };
  switch (cameraMode) {
    case FirstPerson:
    case WheelView:
      pos = t.transformPoint(cameraMode == FirstPerson ? firstPersonOffset : wheelOffset);
      rot = t.rotation();
      break;
    case Fixed:
      if (modeChanged || engine::distance(fixedPoint_, carPos) > kFixedRange) {
        fixedPoint_ = carPos + heading_ * 30 + cross(Vec3::up(), heading_) * 6 + Vec3::up() * 4;
      }
      pos = fixedPoint_;
      rot = Quat::lookRotation(focus - pos);
      break;
    case Cinematic:
      if (auto& hook = hooks->onCinematic) hook(*this);
      cinematic(car, focus, modeChanged, pos, rot, fov);
      break;
    case Top:
      glideTo(carPos + Vec3::up() * topHeight);
      rot = Quat::lookRotation(Vec3{0, -1, 0}, heading_);
      break;
    default: {
      glideTo(carPos - heading_ * distance + up_ * height);
      // Keep the car in sight: pull in in front of whatever stands between.
      RaycastHit hit;
      PhysicsWorld* world = PhysicsWorld::find();
      const Vec3 back = pos - focus;
      if (occlusionCheck && world && back.length() > 0.01f &&
          world->raycast(focus, back, back.length(), hit, car.body())) {
        pos = focus + back.normalized() * std::max(0.5f, hit.distance - kWallClearance);
      }
      rot = Quat::lookRotation(focus - pos, up_);
      fov += kSpeedWidening * std::clamp(car.speed() / car.topSpeed(), 0.0f, 1.0f);
    }
  }
  fieldOfView = modeChanged ? fov : fieldOfView + (fov - fieldOfView) * blend;
  transform().setPosition(pos);
  transform().setRotation(rot);
  lastMode_ = shownMode;  // a cinematic view that got hidden cuts straight to third-person
}

void DriveCamera::cinematic(VehicleController& car, Vec3 focus, bool entering, Vec3& pos, Quat& rot, float& fov) {
  fov = targetFieldOfView;
  if (CinematicCamera* rig = cinematicRig.get()) {
    // The view cuts to the rig: it must already be by this car when the view is drawn or checked.
    if (entering || rig->target.get() != &car.gameObject()) rig->placeBy(car.gameObject());
    pos = rig->transform().position();
    rot = rig->transform().rotation();
    fov = rig->targetFieldOfView;
  } else {
    // No rig: a slow sweep from the side of the car.
    const float a = static_cast<float>(Time::time()) * 0.4f;
    pos = focus + Vec3{std::sin(a) * 8, 1.5f, std::cos(a) * 8};
    rot = Quat::lookRotation(focus - pos);
  }
  if (occlusionCheck && hidden(car, focus, pos)) cameraMode = ThirdPerson;
}

void DriveCamera::describe(Json& out) const {
  out["cameraMode"] = cameraMode;
  out["fieldOfView"] = fieldOfView;
}

}  // namespace engine
