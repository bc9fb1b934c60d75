// A small world-space particle simulation.
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace qv {

// Runs an effect in steps: simulate ages and moves the live particles, drops the expired ones,
// then emits new ones. Two flags carry its state: emitting_ ends on stop or when a non-looping
// duration runs out, and playing_ outlasts it until the last particle is gone. Random draws
// advance rng_, which must never become zero, because xorshift would then return zero forever.
float ParticleSystem::nextRandom() {
  // xorshift32: cheap, and private to the effect.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below
  // 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::play() {
  if (!playing_) elapsed_ = 0;
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() {
  particles_.clear();
  emitDebt_ = 0;
}

void ParticleSystem::onEnable() {
  // Enabling can happen repeatedly, but the claim lets only the first one register.
  if (registered_.claim()) gameObject().engine().get<RenderWorld>().add(*this);
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
  // A hidden effect starts over when shown again.
  playing_ = false;
  emitting_ = false;
  haveOrigin_ = false;
  clear();
}

void ParticleSystem::update() { simulate(gameObject().engine().time().deltaTime); }

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  const Vec3 gravity{0, -9.81f * gravityModifier, 0};
  const Vec3 here = transform().position();
  const Vec3 carried = followEmitter && haveOrigin_ ? here - lastOrigin_ : Vec3{};
  // Recorded even when followEmitter is off, so switching it on later carries particles by one
  // step's movement only.
  lastOrigin_ = here;
  haveOrigin_ = true;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt + carried;
  }
  // Done before emission, so expired particles free their room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_ && emitting_) {
    elapsed_ += dt;
    if (!loop && elapsed_ >= duration) emitting_ = false;
    // Fractions carry over between steps: at 10 per second and 0.016 s steps the debt grows by
    // 0.16, reaching 1.12 on the seventh step, which emits one and keeps 0.12.
    emitDebt_ += emissionRate * dt;
    const Transform& tf = transform();
    const Vec3 origin = tf.position();
    const Quat rot = tf.rotation();
    const float maxTilt = std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad;
    while (emitDebt_ >= 1) {
      emitDebt_ -= 1;
      // At the cap the debt is still paid off, so no burst follows once room appears.
      if (static_cast<int>(particles_.size()) >= maxParticles) continue;
      // Uniform over the cone's cap: a tilt from the axis and a turn around it.
      const float cosT = 1 - nextRandom() * (1 - std::cos(maxTilt));
      const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
      const float phi = nextRandom() * 2 * kPi;
      const Vec3 local{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
      Particle p;
      p.position = origin;
      p.velocity = rot * local * startSpeed;
      p.lifetime = startLifetime;
      p.size = startSize;
      p.color = startColor;
      particles_.push_back(p);
    }
  } else {
    emitDebt_ = 0;
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace qv
