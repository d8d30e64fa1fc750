#include "platform/fx/ParticleSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
constexpr std::size_t kMaxParticles = 256;

float noise(unsigned& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / 16777216.0f * 2.0f - 1.0f;
}
}  // namespace

void ParticleSystem::play() {
  playing_ = true;
  elapsed_ = 0;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::update() {
  float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!playing_) return;
  elapsed_ += dt;
  if (!loop && elapsed_ >= duration) {
    playing_ = false;
    return;
  }
  emitted_ += rate * dt;
  Vec3 origin = transform().position();
  Vec3 up = transform().up();
  Vec3 side = transform().right();
  Vec3 ahead = transform().forward();
  while (emitted_ >= 1.0f) {
    emitted_ -= 1.0f;
    if (particles_.size() >= kMaxParticles) continue;
    Vec3 dir = up + side * (noise(seed_) * spread) + ahead * (noise(seed_) * spread);
    particles_.push_back({origin, dir * startSpeed, 0, lifetime * (0.75f + 0.25f * noise(seed_)), size});
  }
}

}  // namespace engine
