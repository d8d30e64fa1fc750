#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Statics.h"

namespace engine {

class CinematicCamera;
class VehicleController;

// The driving camera. Its object's transform is the view the renderer draws,
// with fieldOfView (vertical, degrees). It follows the player's car in one of six
// modes and works its pose out after every frame's updates (lateUpdate).
class DriveCamera : public Component {
 public:
  enum Mode : int { ThirdPerson = 0, FirstPerson = 1, WheelView = 2, Fixed = 3, Cinematic = 4, Top = 5 };

  // The driving camera that woke most recently.
  static inline StaticHandle<DriveCamera> instance;

  // Points where the game joins in.
  struct Hooks {
    std::function<void(DriveCamera&)> onFrameBegin;  // start of every frame (update)
    std::function<void(DriveCamera&)> onFindTarget;  // looking for a car: set playerVehicle
    std::function<void(DriveCamera&)> beforeRender;  // every lateUpdate, before the pose
    std::function<void(DriveCamera&)> onCinematic;   // in cinematic mode, after beforeRender
    // registerPlayerVehicle with stored customisation asked for a car that is missing.
    std::function<VehicleController*(DriveCamera&)> onMissingRegisteredVehicle;
  };
  static inline Static<Hooks> hooks{};

  int cameraMode = ThirdPerson;
  Handle<VehicleController> playerVehicle;
  Handle<CinematicCamera> cinematicRig;
  // In cinematic mode, go back to third-person when something hides the car.
  bool occlusionCheck = true;

  float fieldOfView = 60;         // now
  float defaultFieldOfView = 60;
  float targetFieldOfView = 38;   // cinematic, unless the rig has its own
  float distance = 6.5f;          // third-person: behind ...
  float height = 2.3f;            // ... and above the car
  float lookHeight = 1.0f;
  float followSpeed = 6;          // how quickly it closes on where it wants to be
  float topHeight = 28;
  Vec3 firstPersonOffset{0, 1.05f, 0.15f};  // in the car's frame
  Vec3 wheelOffset{1.2f, 0.35f, 0.5f};

  Vec3 position() const;
  Quat rotation() const;
  float fov() const { return fieldOfView; }

  // Makes `vehicle` the followed car. With stored customisation asked for and no
  // car given, hooks.onMissingRegisteredVehicle picks one.
  void registerPlayerVehicle(VehicleController* vehicle, bool loadStoredCustomisation = false);
  void findTarget();

  void awake() override;
  void update() override;
  void lateUpdate() override;
  void describe(Json& out) const override;

 private:
  void follow(VehicleController& car, float dt);
  void cinematic(VehicleController& car, Vec3 focus, bool entering, Vec3& pos, Quat& rot, float& fov);
  bool hidden(VehicleController& car, Vec3 focus, Vec3 eye) const;

  int lastMode_ = -1;
  Vec3 lastCarPosition_{};
  bool haveLastCar_ = false;
  Vec3 fixedPoint_{};
  Vec3 heading_ = Vec3::forward();
  Vec3 up_ = Vec3::up();  // the view's up: the world's, or the car's round a loop
};

}  // namespace engine
