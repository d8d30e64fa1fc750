/*
 * Emits, moves and ends simple particles, and can report what they hit to the components of its
 * own object. Each update first moves the living ones, then handles collisions, drops the expired
 * and only then emits, so a new particle takes its first step in the next update. particles_ and
 * previous_ run in parallel, with the same index meaning the same particle, and must be resized
 * and compacted together.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr std::size_t kMaxParticles = 256;

float noise(unsigned& seed) {
  seed = seed * 1664525u + 1013904223u;
  // The shift leaves 24 bits, which a float holds exactly; dividing by 2^24 gives 0 up to but not
  // including 1, and the rest stretches that to -1 up to 1.
  return static_cast<float>(seed >> 8) / 16777216.0f * 2.0f - 1.0f;
}

GameObject* objectHit(const RaycastHit& hit) {
  if (hit.collider) return &hit.collider->gameObject();
  if (hit.rigidbody) return &hit.rigidbody->gameObject();
  return nullptr;
}
}  // namespace

void ParticleSystem::play() {
  playing_ = true;
  elapsed_ = 0;
}

// Only emission ends here; particles already in the air go on moving until their life is over.
void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() {
  particles_.clear();
  previous_.clear();
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::update() {
  float dt = Time::deltaTime();
  previous_.resize(particles_.size());
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    previous_[i] = p.position;
    p.age += dt;
    p.position += p.velocity * dt;
  }
  if (sendCollisionMessages && !particles_.empty()) {
    collide();
    if (!gameObject().activeInHierarchy() || !enabled()) return;  // a callback switched the effect off
  }
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    if (particles_[i].age >= particles_[i].life) continue;
    // Survivors slide down over the expired ones without changing order, which keeps the birth
    // order that collide relies on.
    particles_[kept] = particles_[i];
    previous_[kept] = previous_[i];
    ++kept;
  }
  particles_.resize(kept);
  previous_.resize(kept);
  if (!playing_) return;
  elapsed_ += dt;
  if (!loop && elapsed_ >= duration) {
    playing_ = false;
    return;
  }
  // The fraction carries over between frames. At rate 50 and 0.016 seconds a frame adds 0.8:
  // starting from 0, the first frame emits nothing, the second reaches 1.6, emits one and keeps
  // 0.6.
  emitted_ += rate * dt;
  Vec3 up = transform().up();
  Vec3 side = transform().right();
  Vec3 ahead = transform().forward();
  const bool area = !(emitSize == Vec3{});
  while (emitted_ >= 1.0f) {
    emitted_ -= 1.0f;
    // At the cap a due particle is dropped, not owed, so no burst follows when room comes back.
    if (particles_.size() >= kMaxParticles) continue;
    Vec3 local = emitCenter;
    if (area) {
      local.x += noise(seed_) * emitSize.x * 0.5f;
      local.y += noise(seed_) * emitSize.y * 0.5f;
      local.z += noise(seed_) * emitSize.z * 0.5f;
    }
    const Vec3 origin = transform().transformPoint(local);
    Vec3 dir = up + side * (noise(seed_) * spread) + ahead * (noise(seed_) * spread);
    // The factor runs from 0.5 to 1, so a lifetime of 2 gives particles that last 1 to 2 seconds.
    particles_.push_back({origin, dir * startSpeed, 0, lifetime * (0.75f + 0.25f * noise(seed_)), size});
    previous_.push_back(origin);
  }
}

// Each particle's step of this frame, previous to new position, is cast into the
// world; the first solid collider it crosses is told about, and the particle ends
// there. Particles are handled in birth order, so a run repeats exactly.
void ParticleSystem::collide() {
  PhysicsWorld* world = PhysicsWorld::find();
  if (!world) return;
  steps_.clear();
  moved_.clear();
  for (size_t i = 0; i < particles_.size(); ++i) {
    if (!((particles_[i].position - previous_[i]).length() > 0)) continue;
    steps_.push_back({previous_[i], particles_[i].position});
    // Particles that did not move cast no ray, so moved_ maps the index of a ray back to its
    // particle.
    moved_.push_back(i);
  }
  world->raycastSegments(steps_, found_);

  // Hits are gathered before any callback runs, because a callback may clear the particles or
  // destroy an object that was hit.
  std::vector<Handle<GameObject>> hits;
  for (size_t k = 0; k < moved_.size(); ++k) {
    if (!found_[k]) continue;
    GameObject* other = objectHit(*found_[k]);
    if (!other) continue;
    Particle& p = particles_[moved_[k]];
    hits.emplace_back(other);
    p.position = found_[k]->point;
    p.age = p.life;  // reported once, then gone
  }
  GameObject& self = gameObject();
  for (Handle<GameObject>& other : hits) {
    // The conditions are tested again before each call, since the previous callback may have
    // destroyed either object or changed the list of components.
    for (size_t c = 0; other && !self.destroyed() && c < self.components().size(); ++c) {
      Component& component = *self.components()[c];
      self.engine().guarded(component, "onParticleCollision", [&] { component.onParticleCollision(*other); });
    }
  }
}

}  // namespace engine
