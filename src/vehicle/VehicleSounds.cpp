#include "vehicle/VehicleSounds.h"

#include "audio/soundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "progress/dataController.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

using engine::VehicleSound;

namespace {

bool pausesWithTheLevel(VehicleSound kind) {
  switch (kind) {
    case VehicleSound::Engine:
    case VehicleSound::EngineOff:
    case VehicleSound::Idle:
    case VehicleSound::Reverse:
    case VehicleSound::Wind:
    case VehicleSound::Nitro:
    case VehicleSound::NitroBlow:
    case VehicleSound::Crash:
    case VehicleSound::GearShift:
    case VehicleSound::EngineStart:
      return true;
    case VehicleSound::Brake:
    case VehicleSound::Turbo:
    case VehicleSound::Skid:
      return false;
  }
  return false;
}

void registerCarSound(engine::VehicleController&, VehicleSound kind, engine::AudioSource& source) {
  // The wheels make the skid after the level has applied the effects volume, so
  // it takes the stored volume as it is made; the effects slider moves it later.
  if (kind == VehicleSound::Skid) source.volume = engine::prefs().getFloat(dataController::SFX);
  if (pausesWithTheLevel(kind) && soundManager::instance) soundManager::instance->registerEngineSound(source);
}

}  // namespace

void installVehicleSounds() { engine::VehicleController::hooks->onSoundCreated = registerCarSound; }

}  // namespace game
