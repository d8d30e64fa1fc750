#pragma once
// A particle effect (slow-motion sparkles, fire, steam). The model keeps the
// emitter state and a small deterministic set of live particles the renderer
// draws; particles that reach a collider raise onParticleCollision.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float life = 1;
  float size = 0.3f;
};

class ParticleSystem : public Component {
 public:
  std::string effect = "sparks";  // "sparks", "fire", "steam": how it looks
  Color color = Color::white();
  float rate = 30;            // particles per second while emitting
  float lifetime = 1.0f;      // seconds
  float startSpeed = 2.0f;    // units per second, mostly along the object's up
  float spread = 0.4f;        // sideways share of the speed
  float size = 0.4f;
  // Where particles are born, in the object's frame: a box centred on
  // emitCenter (a zero size emits from that one point).
  Vec3 emitCenter;
  Vec3 emitSize;
  bool playOnAwake = true;
  bool loop = true;
  float duration = 2.0f;      // seconds a non-looping effect emits
  // Particles collide with the world: a particle whose path since the last frame
  // crosses a solid collider raises onParticleCollision(hit object) on this
  // object's components once, in particle order, and dies there.
  bool sendCollisionMessages = false;

  void play();
  void stop();  // stops emitting; live particles fade out
  void clear();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void onEnable() override;
  void update() override;
  void describe(Json& out) const override {
    out["playing"] = playing_;
    out["particles"] = particles_.size();
  }

 private:
  bool playing_ = false;
  float emitted_ = 0;
  float elapsed_ = 0;
  unsigned seed_ = 1;
  std::vector<Vec3> previous_;  // each live particle's position before this frame's move
  // collide()'s lists, kept from frame to frame so that a burning course allocates nothing.
  std::vector<PhysicsWorld::Segment> steps_;
  std::vector<std::size_t> moved_;  // the particle of each step
  std::vector<std::optional<RaycastHit>> found_;

  void collide();
  std::vector<Particle> particles_;
};

}  // namespace engine
