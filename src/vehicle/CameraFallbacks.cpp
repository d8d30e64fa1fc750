/*
 * Supplies DriveCamera's hooks with a car from one of two sources: the current VehicleController
 * instance when the camera has none, or the tagged object when its car is inactive or its
 * registered one is missing.
 */
#include "vehicle/CameraFallbacks.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

using engine::DriveCamera;
using engine::VehicleController;

namespace {

const char* const kPlayerCarTag = "startPoint";

VehicleController* startPointCar(const DriveCamera& camera) {
  engine::GameObject* root = camera.gameObject().engine().findWithTag(kPlayerCarTag);
  return root ? root->getComponent<VehicleController>() : nullptr;
}

void takeCurrentVehicle(DriveCamera& camera) {
  // Fills an empty slot only, so a car already being followed is never displaced here.
  if (!camera.playerVehicle && VehicleController::instance) camera.playerVehicle = VehicleController::instance.get();
}

void replaceSwitchedOffCar(DriveCamera& camera) {
  if (!camera.playerVehicle || camera.playerVehicle->gameObject().activeInHierarchy()) return;
  engine::Debug::log("NOT_ACTIVE");
  // With no active player car anywhere the camera keeps the one it has.
  if (VehicleController* car = startPointCar(camera)) camera.playerVehicle = car;
}

}  // namespace

void installCameraFallbacks() {
  auto& hooks = DriveCamera::hooks.get();
  hooks.onFrameBegin = takeCurrentVehicle;
  hooks.onFindTarget = takeCurrentVehicle;
  hooks.beforeRender = replaceSwitchedOffCar;
  // Yields null when no object has the tag or the tagged one has no VehicleController.
  hooks.onMissingRegisteredVehicle = [](DriveCamera& camera) { return startPointCar(camera); };
}

}  // namespace game
