/*
 * Copies the field of view from the parent's DriveCamera to this object's Camera in lateUpdate(),
 * and does nothing when either is absent.
 */
#include "level/cameraLens.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/DriveCamera.h"

namespace game {

void cameraLens::lateUpdate() {
  auto* camera = gameObject().getComponent<engine::Camera>();
  engine::Transform* parent = transform().parent();
  auto* drive = parent ? parent->gameObject().getComponent<engine::DriveCamera>() : nullptr;
  if (camera && drive) camera->fieldOfView = drive->fieldOfView;
}

}  // namespace game
