/*
 * Builds the car's looping and one-shot sound sources and sets their volume and pitch from the
 * car's state. Loops are made silent and then kept running, so mixing is mostly a matter of
 * volumes: a sound fades in from where its loop is instead of starting over. Sources are held by
 * handles that are tested before use, since a source may not have been made yet. The mixing
 * methods are meant to run once a frame, as the end of a nitro boost is found by comparing with
 * the previous call.
 */
#include "platform/vehicle/VehicleAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/Gearbox.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

namespace {
// The engine clip sounds right at this RPM with pitch 1.
constexpr float kEngineClipRpm = 2400;

// Starts a source only if it has stopped, as calling play every frame would restart the clip.
void keepPlaying(AudioSource* s) {
  if (s && !s->isPlaying()) s->play();
}
void setVolume(const Handle<AudioSource>& s, float volume) {
  if (s) s->volume = volume;
}
}  // namespace

// The volume starts at 0 so nothing is heard before the first mix. The hook runs last, when clip,
// loop and volume are set, so what it changes on the source stays.
Handle<AudioSource> VehicleAudio::make(VehicleController& car, VehicleSound kind, const std::string& name,
                                       const std::string& clip, bool loop) {
  GameObject& holder = car.gameObject().engine().createObject(name, &car.gameObject());
  auto& source = holder.addComponent<AudioSource>();
  source.clip = clip;
  source.loop = loop;
  source.volume = 0;
  if (auto& created = VehicleController::hooks->onSoundCreated) created(car, kind, source);
  return &source;
}

void VehicleAudio::createSources(VehicleController& car) {
  const int sources = std::clamp(layout, 1, 3);
  engine.clear();
  engineOff.clear();
  for (int i = 0; i < sources; ++i) {
    std::string on = "Engine Sound", off = "Engine Off Sound";
    // A single source keeps the plain name; with two or three they are numbered from 1, as in
    // "Engine Sound 2".
    if (sources > 1) {
      on.append(" ").append(std::to_string(i + 1));
      off.append(" ").append(std::to_string(i + 1));
    }
    engine.push_back(make(car, VehicleSound::Engine, on, "engine", true));
    engineOff.push_back(make(car, VehicleSound::EngineOff, off, "engine_off", true));
  }
  idle = make(car, VehicleSound::Idle, "Idle Sound", "idle", true);
  reverse = make(car, VehicleSound::Reverse, "Reverse Sound", "reverse", true);
  wind = make(car, VehicleSound::Wind, "Wind Sound", "wind", true);
  brake = make(car, VehicleSound::Brake, "Brake Sound", "brake", true);
  turbo = make(car, VehicleSound::Turbo, "Turbo Sound", "turbo", true);
}

void VehicleAudio::createNitroSources(VehicleController& car) {
  if (!nitro) nitro = make(car, VehicleSound::Nitro, "Nitro Sound", "nitro", true);
  if (!nitroBlow) nitroBlow = make(car, VehicleSound::NitroBlow, "Nitro Blow Sound", "nitro_blow", false);
}

Handle<AudioSource> VehicleAudio::skidSource(VehicleController& car) {
  if (!skid) skid = make(car, VehicleSound::Skid, "Skid Sound", "skid", true);
  return skid;
}

void VehicleAudio::playOneShot(VehicleController& car, VehicleSound kind, const std::string& clip, float volume) {
  std::string name = clip;
  name.append(" one-shot");
  GameObject& holder = car.gameObject().engine().createObject(name, &car.gameObject());
  auto& source = holder.addComponent<AudioSource>();
  source.clip = clip;
  source.volume = volume;
  source.destroyWhenDone = true;
  // Announced before it plays, so the hook can still adjust the source for its only run.
  if (auto& created = VehicleController::hooks->onSoundCreated) created(car, kind, source);
  source.play();
}

float VehicleAudio::enginePitch(const VehicleController& car) const {
  if (!car.engineRunning) return 0;
  // At 2400 RPM the pitch is 1 and at 6000 it is 2.5; from 7200 up it stays at 3, and below 840 at
  // 0.35.
  return std::clamp(car.rpm() / kEngineClipRpm, 0.35f, 3.0f);
}

float VehicleAudio::bandVolume(const VehicleController& car, int index) const {
  const int bands = static_cast<int>(engine.size());
  // This return also keeps the divisions by bands - 1 below from dividing by zero.
  if (bands <= 1) return maxEngineVolume;
  // Bands centred evenly from idle to redline, each fading out over one band's width.
  const float share = (car.rpm() - Gearbox::kIdleRpm) / (Gearbox::kRedlineRpm - Gearbox::kIdleRpm);
  const float centre = static_cast<float>(index) / static_cast<float>(bands - 1);
  const float width = 1.0f / static_cast<float>(bands - 1);
  // With three sources the centres are 0, 0.5 and 1 and the width is 0.5. A quarter of the way
  // from idle to redline, the first two each play at half volume and the third is silent, so
  // neighbouring bands crossfade.
  return maxEngineVolume * std::clamp(1.0f - std::fabs(share - centre) / width, 0.0f, 1.0f);
}

float VehicleAudio::brakeSquealVolume(const VehicleController& car) const {
  // The squeal grows with both pedal and speed: full braking at 10 m/s gives half of
  // maxBrakeVolume, and from 20 m/s the speed no longer adds to it.
  return maxBrakeVolume * std::clamp(car.brakeInput, 0.0f, 1.0f) * std::clamp(car.speed() / 20.0f, 0.0f, 1.0f);
}

void VehicleAudio::mixEngine(VehicleController& car) {
  const float throttle = std::clamp(car.gasInput, 0.0f, 1.0f);
  const float pitch = enginePitch(car);
  for (size_t i = 0; i < engine.size(); ++i) {
    const float band = engine.size() == 1 ? maxEngineVolume : bandVolume(car, static_cast<int>(i));
    setVolume(engine[i], band * throttle);
    if (engine[i]) engine[i]->pitch = pitch;
    if (i < engineOff.size() && engineOff[i]) {
      // Throttle crossfades the on and off loops. With one source and the default volumes, a
      // quarter throttle gives 0.9 * 0.25 = 0.225 on and 0.45 * 0.75 = 0.3375 off.
      engineOff[i]->volume = (engine.size() == 1 ? engineOffVolume : band) * (1 - throttle);
      engineOff[i]->pitch = pitch;
      keepPlaying(engineOff[i].get());
    }
    keepPlaying(engine[i].get());
  }
  if (idle) {
    idle->volume = car.engineRunning ? idleVolume : 0.0f;
    idle->pitch = pitch;
    keepPlaying(idle.get());
  }
}

void VehicleAudio::mixBrake(VehicleController& car) {
  // Forward speed is signed, so braking while rolling backwards or almost stopped is silent.
  setVolume(brake, car.forwardSpeed() > 0.5f ? brakeSquealVolume(car) : 0.0f);
  keepPlaying(brake.get());
}

void VehicleAudio::mixEffects(VehicleController& car, float nitroBoost, float wheelSlip) {
  const float speed = car.speed();
  if (reverse) {
    reverse->volume = car.gear() == -1 ? std::clamp(speed / 8.0f, 0.0f, 0.6f) : 0.0f;
    reverse->pitch = 0.8f + std::clamp(speed / 10.0f, 0.0f, 0.6f);
    keepPlaying(reverse.get());
  }
  setVolume(wind, maxWindVolume * std::clamp(speed / 40.0f, 0.0f, 1.0f));
  keepPlaying(wind.get());
  if (turbo) {
    // The whistle starts at 4000 RPM, is at half strength at 5500 and full at 7000.
    const float boost = std::clamp((car.rpm() - 4000.0f) / 3000.0f, 0.0f, 1.0f);
    // A hint of whistle under the engine: louder, its pure tone cuts through everything.
    turbo->volume = 0.1f * boost * std::clamp(car.gasInput, 0.0f, 1.0f);
    keepPlaying(turbo.get());
  }
  const bool boosting = nitroBoost > 0;
  if (nitro) {
    nitro->volume = boosting ? 0.7f : 0.0f;
    if (boosting) keepPlaying(nitro.get());
  }
  // The blow-off plays on the one call where the boost has just ended. The flag must be updated
  // after this test, or the change would never be seen.
  if (wasBoosting_ && !boosting && nitroBlow) nitroBlow->play();
  wasBoosting_ = boosting;
  // The sound manager owns the skid volume; the car only starts and stops it.
  if (skid) {
    if (wheelSlip > 0.35f) {
      keepPlaying(skid.get());
    } else if (skid->isPlaying()) {
      skid->stop();
    }
  }
}

}  // namespace engine
