/*
 * Runs the vehicle installers one after another; those that assign a hook slot, such as the pedal
 * drag, overwrite it when run again and do not stack.
 */
#include "vehicle/VehicleHooks.h"

#include "vehicle/AcceleratorHook.h"
#include "vehicle/CameraFallbacks.h"
#include "vehicle/CinematicRig.h"
#include "vehicle/EffectsVolumeGates.h"
#include "vehicle/PedalDrag.h"
#include "vehicle/StuckDetection.h"
#include "vehicle/VehicleSounds.h"

namespace game {

void installVehicleHooks() {
  installAcceleratorHook();
  installPedalDrag();
  installStuckDetection();
  installCameraFallbacks();
  installCinematicRig();
  installVehicleSounds();
  installEffectsVolumeGates();
}

}  // namespace game
