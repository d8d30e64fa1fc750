/*
 * Places a drive camera beside a simulated car and checks where it stands, where it looks and
 * which mode it ends in. The tests set a mode, target or hook, run frames through the engine and
 * compare the camera with the car. Positions are mostly judged as camera minus car, which works
 * because the car faces +z, so a negative z means behind. Hooks are shared statics that the camera
 * calls while a frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vehicle/CinematicCamera.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/VehicleFixture.h"

namespace engine::testing {
namespace {

class DriveCameraVehicleTest : public VehicleFixture {
 protected:
  DriveCamera& camera = engine.createObject("Camera").addComponent<DriveCamera>();
};

TEST_F(DriveCameraVehicleTest, FollowsTheCurrentCarFromBehindAndAbove) {
  // Three seconds of gas bring the car up to speed, which the wider field of view depends on.
  VehicleInput::gas = 1.0f;
  run(3);
  EXPECT_EQ(camera.playerVehicle.get(), &car);
  const Vec3 carPos = carObject.transform().position();
  const Vec3 offset = camera.position() - carPos;
  EXPECT_LT(offset.z, -4) << "behind";
  EXPECT_GT(offset.y, 1.5f) << "above";
  EXPECT_LT(std::fabs(offset.x), 0.5f);
  const Vec3 looking = camera.rotation() * Vec3::forward();
  // The dot product of two unit vectors is the cosine of the angle between them, so 0.97 allows
  // about 14 degrees off the car.
  EXPECT_GT(dot(looking, (carPos - camera.position()).normalized()), 0.97f) << "at the car";
  EXPECT_GT(camera.fov(), camera.defaultFieldOfView) << "widened at speed";
}

TEST_F(DriveCameraVehicleTest, EachModePutsTheViewWhereItBelongs) {
  struct Case {
    int mode;
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    bool (*right)(Vec3 offset);  // camera minus car, car facing +z at the origin
  };
  const Case cases[] = {
      {DriveCamera::FirstPerson, "first person", [](Vec3 o) { return o.length() < 1.5f && o.y > 0.5f; }},
      {DriveCamera::WheelView, "wheel", [](Vec3 o) { return o.x > 1 && o.y < 0.7f; }},
      {DriveCamera::Fixed, "fixed", [](Vec3 o) { return o.z > 20; }},
      {DriveCamera::Top, "top", [](Vec3 o) { return o.y > 20 && std::fabs(o.z) < 1; }},
      {DriveCamera::ThirdPerson, "third person", [](Vec3 o) { return o.z < -4 && o.y > 1.5f; }},
  };
  settle();
  for (const Case& c : cases) {
    // The mode is changed while the camera runs, so each case also tests the switch from the one
    // before; a tenth of a second has to be enough for it.
    camera.cameraMode = c.mode;
    run(0.1f);
    EXPECT_TRUE(c.right(camera.position() - carObject.transform().position())) << c.name;
  }
}

TEST_F(DriveCameraVehicleTest, CinematicModeRidesTheRigAndBacksOffWhenTheCarIsHidden) {
  std::vector<int> cinematicFrames;
  // Only the size matters: one entry is added for each call of the hook.
  DriveCamera::hooks->onCinematic = [&](DriveCamera&) { cinematicFrames.push_back(1); };
  GameObject& rigObject = engine.createObject("CinematicRig");
  rigObject.transform().setPosition({8, 3, 0});
  auto& rig = rigObject.addComponent<CinematicCamera>();
  rig.targetFieldOfView = 30;
  camera.cinematicRig = &rig;
  rigObject.transform().setPosition({0, -30, 200});  // somewhere under the course
  settle();
  camera.cameraMode = DriveCamera::Cinematic;
  // A single frame, so a camera that glided into place from elsewhere would be caught on the way.
  engine.frame(kFrame);
  // Drawn by the car from its very first frame: high behind it, looking down the road ahead.
  const Vec3 carPos = carObject.transform().position();
  const Vec3 offset = camera.position() - carPos;
  EXPECT_LT(offset.z, -6) << "behind";
  EXPECT_GT(offset.y, 3) << "above";
  const Vec3 looking = camera.rotation() * Vec3::forward();
  // Aims at a point 14 ahead of the car, not at the car itself; 0.99 allows about 8 degrees.
  EXPECT_GT(dot(looking, (carPos + Vec3::forward() * 14 - camera.position()).normalized()), 0.99f) << "ahead of the car";
  EXPECT_EQ(camera.cameraMode, DriveCamera::Cinematic);
  run(1);
  // One frame above and sixty in this second make 61, so the hook runs once per frame.
  EXPECT_EQ(cinematicFrames.size(), 61u);
  EXPECT_EQ(camera.cameraMode, DriveCamera::Cinematic);
  EXPECT_EQ(rig.target.get(), &carObject);
  EXPECT_NEAR(distance(camera.position(), rigObject.transform().position()), 0, 1e-4f);
  EXPECT_NEAR(camera.fov(), 30, 0.5f);

  GameObject& wall = engine.createObject("Wall");
  wall.addComponent<BoxCollider>().size = {40, 40, 0.5f};
  // Half way between car and rig, so the wall cuts the line of sight wherever the two have got to.
  wall.transform().setPosition(carObject.transform().position() + (rigObject.transform().position() -
                                                                   carObject.transform().position()) * 0.5f);
  // Turns the thin side along that line, so the 40 by 40 face stands across the view.
  wall.transform().setRotation(Quat::lookRotation(rigObject.transform().position() - carObject.transform().position()));
  run(0.1f);
  EXPECT_EQ(camera.cameraMode, DriveCamera::ThirdPerson);

  // The wall is still there; with the check off it no longer sends the camera back to third
  // person.
  camera.occlusionCheck = false;
  camera.cameraMode = DriveCamera::Cinematic;
  run(0.5f);
  EXPECT_EQ(camera.cameraMode, DriveCamera::Cinematic) << "with occlusion checking off it stays";
}

TEST_F(DriveCameraVehicleTest, ACarPutBackOnADeckAboveIsCutToNotGlidedAfter) {
  // A deck high over the road, as a checkpoint is over the ground a car falls to.
  GameObject& deck = engine.createObject("Deck");
  deck.addComponent<BoxCollider>().size = {12, 1, 40};
  // The deck is 1 thick, so its top is at 16, and the car is put back 0.4 above that. A camera
  // that followed gradually from the road would be under the deck.
  deck.transform().setPosition({0, 15.5f, 0});
  carObject.transform().setPosition({0, 0.36f, -30});
  settle();
  carObject.transform().setPosition({0, 16.4f, 0});  // the respawn
  body.setVelocity({});
  // One frame only: the camera has to be in place at once.
  engine.frame(kFrame);
  const Vec3 offset = camera.position() - carObject.transform().position();
  EXPECT_LT(offset.z, -4) << "behind the car";
  EXPECT_GT(camera.position().y, 16.4f) << "above the deck, not under it";
  for (int i = 0; i < 30; ++i) {
    engine.frame(kFrame);
    // In the car's own space the car is a fixed box, so the test holds however the car turns or
    // settles. It stops at the first frame with the camera inside.
    const Vec3 local = carObject.transform().inverseTransformPoint(camera.position());
    ASSERT_FALSE(std::fabs(local.x) < 1 && std::fabs(local.z) < 2.3f && local.y < 1.2f) << "inside the car, frame " << i;
  }
}

TEST_F(DriveCameraVehicleTest, LooksForItsCarThroughTheHooks) {
  std::vector<std::string> calls;
  DriveCamera::hooks->onFrameBegin = [&](DriveCamera&) { calls.push_back("frame"); };
  DriveCamera::hooks->onFindTarget = [&](DriveCamera& cam) {
    calls.push_back("find");
    cam.playerVehicle = &car;
  };
  DriveCamera::hooks->beforeRender = [&](DriveCamera&) { calls.push_back("render"); };
  // With no target, the camera has to ask for one; the find hook supplies the car before the frame
  // is rendered.
  camera.playerVehicle = nullptr;
  engine.frame(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"frame", "find", "render"}));

  // Built 10 to the side, clear of the first car.
  GameObject& spare = buildCar(engine, CarDesign{}, {10, 0.36f, 0});
  DriveCamera::hooks->onMissingRegisteredVehicle = [&](DriveCamera&) {
    return spare.getComponent<VehicleController>();
  };
  // Registering no car makes the camera use what the hook returns. A real car, registered next, is
  // taken as it is, although the hook would still offer the spare.
  camera.registerPlayerVehicle(nullptr, true);
  EXPECT_EQ(camera.playerVehicle.get(), spare.getComponent<VehicleController>());
  camera.registerPlayerVehicle(&car, true);
  EXPECT_EQ(camera.playerVehicle.get(), &car);
}

}  // namespace
}  // namespace engine::testing
