// Particles that collide with the world: each reports the object it hits to the
// components of the emitter's object, once, and dies there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../physics/PhysicsFixture.h"
#include "platform/fx/ParticleSystem.h"

namespace engine::testing {
namespace {

class HitLog : public Component {
 public:
  std::vector<std::string> hits;
  void onParticleCollision(GameObject& other) override { hits.push_back(other.name); }
};

class ParticleCollisions : public PhysicsFixture {
 protected:
  // A fire hanging upside down 3 units above the box's top, blowing down at it,
  // with a trigger volume in the way that particles must pass through.
  ParticleSystem& fireAbove(bool collisions) {
    staticBox("Box", {0, 0, 0}, {6, 1, 6});
    trigger("Smoke", {0, 2, 0}, {6, 1, 6});
    GameObject& fire = engine.createObject("Fire");
    fire.transform().setPosition({0, 3.5f, 0});
    fire.transform().setRotation(Quat::euler({180, 0, 0}));
    auto& flames = fire.addComponent<ParticleSystem>();
    flames.effect = "fire";
    flames.lifetime = 3;
    flames.startSpeed = 4;
    flames.sendCollisionMessages = collisions;
    log = &fire.addComponent<HitLog>();
    return flames;
  }

  // Frames until 2 s have passed; returns how many particles were seen below the box's top.
  int runTwoSeconds(const ParticleSystem& flames) {
    int below = 0;
    for (int i = 0; i < 120; ++i) {
      engine.frame(1.0 / 60.0);
      for (const Particle& p : flames.particles()) below += p.position.y < 0.5f - 1e-3f;
    }
    return below;
  }

  HitLog* log = nullptr;
};

TEST_F(ParticleCollisions, ParticlesReachingABoxReportItOnceAndDie) {
  ParticleSystem& flames = fireAbove(true);
  const int below = runTwoSeconds(flames);
  // 3 units at about 4 units/s: the first particles land after ~0.75 s, and some 30 a second follow.
  ASSERT_GT(log->hits.size(), 20u);
  for (const std::string& name : log->hits) EXPECT_EQ(name, "Box");  // never the trigger
  EXPECT_EQ(below, 0) << "a particle that hit the box went on through it";
}

TEST_F(ParticleCollisions, WithoutCollisionMessagesParticlesPassThrough) {
  ParticleSystem& flames = fireAbove(false);
  const int below = runTwoSeconds(flames);
  EXPECT_TRUE(log->hits.empty());
  EXPECT_GT(below, 0);
}

}  // namespace
}  // namespace engine::testing
