#pragma once
// A fresh engine with physics, a long flat road and the standard car on it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleWheel.h"

namespace engine::testing {

inline GameObject& buildRoad(Engine& engine, float length = 3000) {
  GameObject& road = engine.createObject("Road");
  road.transform().setPosition({0, -0.5f, length / 2 - 100});
  road.addComponent<BoxCollider>().size = {80, 1, length};
  return road;
}

// A ramp of `degrees` rising along +z from z = `start`, `length` long.
inline GameObject& buildRamp(Engine& engine, float start, float degrees, float length = 12) {
  const float height = length * std::tan(degrees * kDegToRad);
  GameObject& ramp = engine.createObject("Ramp");
  ramp.transform().setPosition({0, height / 2, start + length / 2});
  auto& mesh = ramp.addComponent<MeshCollider>();
  mesh.shape = MeshShape::Wedge;
  mesh.size = {8, height, length};
  return ramp;
}

class VehicleFixture : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::install(engine);
  GameObject& road = buildRoad(engine);
  GameObject& carObject = buildCar(engine, CarDesign{}, {0, 0.36f, 0});
  VehicleController& car = *carObject.getComponent<VehicleController>();
  Rigidbody& body = *carObject.getComponent<Rigidbody>();

  static constexpr double kFrame = 1.0 / 60;

  void run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) engine.frame(kFrame);
  }
  // Frames until `done` holds or `limit` seconds pass; the seconds it took, or -1.
  template <class F>
  float runUntil(F done, float limit) {
    for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
      engine.frame(kFrame);
      if (done()) return static_cast<float>(i) / 60;
    }
    return -1;
  }
  void settle() { run(0.5f); }
};

}  // namespace engine::testing
