#pragma once
#include <string>
#include <vector>

#include "platform/core/Handle.h"

namespace engine {

class AudioSource;
class VehicleController;

enum class VehicleSound {
  Engine, EngineOff, Idle, Reverse, Wind, Brake, Turbo, Nitro, NitroBlow, Skid, Crash, GearShift, EngineStart,
};

// The car's sound sources, each on its own object under the car, and the
// package's mixing of them. Every source made is announced through
// VehicleController::hooks.onSoundCreated so the game can register it; the game
// may also take over the engine and brake mixing (see VehicleController::Hooks).
class VehicleAudio {
 public:
  int layout = 1;  // pitched engine sources: 1, 2 or 3
  float maxEngineVolume = 0.9f;
  float engineOffVolume = 0.45f;
  float idleVolume = 0.35f;
  float maxBrakeVolume = 0.6f;
  float maxWindVolume = 0.5f;

  std::vector<Handle<AudioSource>> engine, engineOff;
  Handle<AudioSource> idle, reverse, wind, brake, turbo, nitro, nitroBlow, skid;

  // When the car wakes: engine, engine-off, idle, reverse, wind, brake and turbo.
  void createSources(VehicleController& car);
  // On the first physics step with nitro enabled; each made once.
  void createNitroSources(VehicleController& car);
  // The car's one skid source: made by the first wheel that asks.
  Handle<AudioSource> skidSource(VehicleController& car);
  // A source that plays once and removes itself (crash, gear shift, engine start).
  void playOneShot(VehicleController& car, VehicleSound kind, const std::string& clip, float volume);

  // The engine note's pitch from the RPM (0 with the engine off).
  float enginePitch(const VehicleController& car) const;
  // Loudness of engine source `index` at the car's RPM with two or three sources.
  float bandVolume(const VehicleController& car, int index) const;
  // What the brakes squeal at now, before any gate.
  float brakeSquealVolume(const VehicleController& car) const;

  // The package's own mixing, used unless the game hooks replace it.
  void mixEngine(VehicleController& car);
  void mixBrake(VehicleController& car);
  // Reverse whine, wind, turbo, nitro and skid.
  void mixEffects(VehicleController& car, float nitroBoost, float wheelSlip);

 private:
  Handle<AudioSource> make(VehicleController& car, VehicleSound kind, const std::string& name,
                           const std::string& clip, bool loop);

  bool wasBoosting_ = false;
};

}  // namespace engine
