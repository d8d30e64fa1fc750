/*
 * Hooks into the vehicle package's engine and brake sound updates and writes volumes and pitches
 * straight onto the car's audio sources. Both updates read the gate afresh from the progress
 * store, so a changed effects volume takes hold at the next call and no state is kept here. The
 * engine update chooses its mixing rule by the number of engine sources, then handles the idle
 * source in each case.
 */
#include "vehicle/EffectsVolumeGates.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/dataController.h"

namespace game {

using engine::AudioSource;
using engine::Handle;
using engine::VehicleAudio;
using engine::VehicleController;

namespace {

// The package's own threshold for "rolling forward" when it squeals the brakes.
constexpr float kMovingForward = 0.5f;

struct Gate {
  bool open = false;
  float effectsVolume = 0;
};

// A missing store gives a default Gate, closed with volume 0, so callers need no null check. The
// limit is inclusive: a stored 0.05 opens the gate.
Gate effectsGate() {
  if (!dataController::instance) return {};
  const float effects = dataController::instance->getSfxValue();
  return {effects >= kEffectsGate, effects};
}

void keepPlaying(AudioSource& source) {
  if (!source.isPlaying()) source.play();
}

// Sets one source; `restart` plays it again if it has stopped.
void mix(const Handle<AudioSource>& source, float volume, float pitch, bool restart) {
  // An empty handle is skipped, so callers may pass sources this car does not have.
  if (!source) return;
  source->volume = volume;
  source->pitch = pitch;
  if (restart) keepPlaying(*source);
}

void gateEngine(VehicleController& car) {
  VehicleAudio& audio = car.audio();
  const Gate gate = effectsGate();
  const float throttle = gate.open ? std::clamp(car.gasInput, 0.0f, 1.0f) : 0.0f;
  const float pitch = gate.open && car.engineRunning ? audio.enginePitch(car) : 0.0f;
  const size_t sources = audio.engine.size();
  if (sources > 1) {
    for (size_t i = 0; i < sources; ++i) {
      // The band is shared between the two sources by the throttle: a band of 0.8 at throttle 0.25
      // gives 0.2 to the engine source and 0.6 to its engine-off source. The engine-off list can
      // be shorter, hence the index check below.
      const float band = audio.bandVolume(car, static_cast<int>(i));
      mix(audio.engine[i], band * throttle, pitch, true);
      if (i < audio.engineOff.size()) mix(audio.engineOff[i], band * (1 - throttle), pitch, true);
    }
  } else if (sources == 1) {
    mix(audio.engine[0], throttle * audio.maxEngineVolume, pitch, gate.open);
    if (!audio.engineOff.empty()) {
      // An open gate means at least 0.05, so the difference cannot go negative; a stored 0.5 gives
      // 0.45.
      mix(audio.engineOff[0], gate.open ? gate.effectsVolume - kEffectsGate : 0.0f, pitch, true);
    }
  }
  const float idle = gate.open && car.engineRunning ? audio.idleVolume : 0.0f;
  mix(audio.idle, idle, pitch, gate.open);
}

void gateBrake(VehicleController& car) {
  VehicleAudio& audio = car.audio();
  if (!audio.brake) return;
  const bool squeal = car.forwardSpeed() > kMovingForward && effectsGate().open;
  audio.brake->volume = squeal ? audio.brakeSquealVolume(car) : 0.0f;
  // The source keeps running at volume 0, so a squeal starts as a mere change of volume.
  keepPlaying(*audio.brake);
}

}  // namespace

void installEffectsVolumeGates() {
  VehicleController::hooks->engineSoundUpdate = gateEngine;
  VehicleController::hooks->brakeSoundUpdate = gateBrake;
}

}  // namespace game
