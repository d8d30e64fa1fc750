// Where the driving camera finds its car, and the cinematic rig it takes from
// the level controller.
#include <gtest/gtest.h>

#include "vehicle/VehicleHooksFixture.h"

namespace {

using engine::DriveCamera;
using engine::VehicleController;
using vehicle_testing::VehicleHooksTest;

class CameraHooks : public VehicleHooksTest {};

TEST_F(CameraHooks, ASwitchedOffCurrentCarIsReplacedByTheStartPointCar) {
  // A second car wakes last, so it is the current vehicle, and is then switched off.
  engine::GameObject& spare = engine::buildCar(engine(), engine::CarDesign{}, {10, 0.36f, 0});
  spare.tag = "Untagged";
  spare.setActive(false);
  ASSERT_EQ(VehicleController::instance.get(), spare.getComponent<VehicleController>());
  // Emptying the reference makes the camera look for a car again on the next frame, and the
  // current vehicle it meets first is the spare, which is switched off.
  camera->playerVehicle.reset();
  frames(1);
  EXPECT_TRUE(logged("NOT_ACTIVE"));
  EXPECT_EQ(camera->playerVehicle.get(), car) << "the car on the object tagged startPoint";

  // Draining the log leaves only lines from the next five frames for the check below, so the
  // NOT_ACTIVE line already logged does not count.
  engine().log().takeNew();
  frames(5);
  EXPECT_TRUE(engine().log().takeNew().empty()) << "an active car is kept without a word";
}

TEST_F(CameraHooks, ACameraWithoutAnyActiveCarKeepsWhatItHas) {
  // The fixture's car is also the start point's car, so with it switched off the fallback has no
  // active car to offer either.
  carObject->setActive(false);
  camera->playerVehicle.reset();
  EXPECT_NO_THROW(frames(3));
  EXPECT_EQ(camera->playerVehicle.get(), car) << "the current vehicle, even switched off";
  EXPECT_TRUE(logged("NOT_ACTIVE"));
  EXPECT_TRUE(engine().log().errors().empty());
}

TEST_F(CameraHooks, AMissingRegisteredCarFallsBackToTheStartPointCar) {
  // The flag decides what a null car leads to: true starts the search for the start point car,
  // false leaves the camera with no vehicle.
  camera->registerPlayerVehicle(nullptr, true);
  EXPECT_EQ(camera->playerVehicle.get(), car);
  camera->registerPlayerVehicle(nullptr, false);
  EXPECT_FALSE(camera->playerVehicle) << "without stored customisation nothing is looked for";
}

TEST_F(CameraHooks, CinematicModeRidesTheLevelsRig) {
  rig->targetFieldOfView = 31;
  // The rig starts under a parent, so the null parent checked below shows that the camera detached
  // it.
  rig->transform().parent()->setPosition({0, 4, -12});
  camera->cameraMode = DriveCamera::Cinematic;
  camera->occlusionCheck = false;
  frames(1);
  EXPECT_TRUE(logged("CINEMATIC_CAM: CinematicCameraRig"));
  EXPECT_EQ(camera->cinematicRig.get(), rig);
  EXPECT_EQ(rig->transform().parent(), nullptr) << "lifted out of its mount";
  EXPECT_FLOAT_EQ(camera->targetFieldOfView, 31);
  EXPECT_EQ(camera->cameraMode, DriveCamera::Cinematic);

  camera->cameraMode = DriveCamera::ThirdPerson;
  engine().log().takeNew();
  frames(1);
  EXPECT_TRUE(engine().log().takeNew().empty()) << "the rig is looked for only in cinematic mode";
}

TEST_F(CameraHooks, CinematicModeWithoutALevelRigUsesThePackagesView) {
  // With the cutscene entry cleared the level offers no rig, and cinematic mode must still run
  // without an error.
  level->cutscene.clear();
  camera->cameraMode = DriveCamera::Cinematic;
  EXPECT_NO_THROW(frames(2));
  EXPECT_FALSE(logged("CINEMATIC_CAM: CinematicCameraRig"));
  EXPECT_TRUE(engine().log().errors().empty());
}

}  // namespace
