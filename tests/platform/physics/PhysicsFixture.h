#pragma once
// A fresh engine with a physics world, and builders for the few shapes the
// physics tests need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine::testing {

// Writes down every collider that enters its object's trigger.
class TriggerLog : public Component {
 public:
  std::vector<std::string> entered;
  void onTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name); }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::install(engine);

  // One frame of one physics step.
  void step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.frame(Time::fixedDeltaTime());
  }

  GameObject& staticBox(const std::string& name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
    GameObject& o = engine.createObject(name, parent);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().size = size;
    return o;
  }

  GameObject& ramp(const std::string& name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
    GameObject& o = engine.createObject(name, parent);
    o.transform().setPosition(position);
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.shape = MeshShape::Wedge;
    mesh.size = size;
    return o;
  }

  GameObject& trigger(const std::string& name, Vec3 position, Vec3 size) {
    GameObject& o = staticBox(name, position, size);
    o.getComponent<BoxCollider>()->isTrigger = true;
    o.addComponent<TriggerLog>();
    return o;
  }

  // A body with one box collider on a child object, the way the car is built.
  Rigidbody& body(const std::string& name, Vec3 position, Vec3 size = Vec3::one(), float mass = 1) {
    GameObject& root = engine.createObject(name);
    root.transform().setPosition(position);
    auto& rb = root.addComponent<Rigidbody>();
    rb.mass = mass;
    GameObject& shell = engine.createObject(name + "Collider", &root);
    shell.addComponent<BoxCollider>().size = size;
    return rb;
  }
};

}  // namespace engine::testing
