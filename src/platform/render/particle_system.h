// Particle effect: emits short-lived particles from its object along its +z
// (a cone), simulated in world space each frame; the nitrous flame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_world.h"

namespace qv {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color = Color::white();
};

class ParticleSystem final : public Behaviour<ParticleSystem> {
 public:
  float emissionRate = 10.0f;  // particles per second
  float startLifetime = 1.0f;  // seconds
  float startSpeed = 5.0f;     // world units per second
  float startSize = 1.0f;
  Color startColor = Color::white();
  float coneAngle = 25.0f;  // half-angle of the emission cone, degrees
  float gravityModifier = 0.0f;
  int maxParticles = 1000;
  bool loop = true;
  float duration = 5.0f;    // seconds of emission when not looping
  bool playOnAwake = true;  // plays whenever the object becomes enabled
  // Live particles move along with the emitter (a flame on a moving car)
  // instead of staying where they were let go.
  bool followEmitter = false;
  // Above 0, each particle is drawn as a streak along its velocity, this many
  // seconds of travel long.
  float lengthScale = 0;

  ParticleSystem() = default;

  void play();
  // Stops emitting; live particles run out their lifetime.
  void stop();
  // Removes every live particle.
  void clear();
  [[nodiscard]] bool isPlaying() const noexcept { return playing_; }
  [[nodiscard]] bool isEmitting() const noexcept { return playing_ && emitting_; }
  [[nodiscard]] std::size_t particleCount() const noexcept { return particles_.size(); }
  [[nodiscard]] const std::vector<Particle>& particles() const noexcept { return particles_; }
  // Advances the effect by dt seconds (update() does this with the frame's delta).
  void simulate(float dt);

  void onEnable() override;
  void onDisable() override;
  void update() override;
  [[nodiscard]] std::string_view typeName() const override { return "ParticleSystem"; }

 private:
  float nextRandom();  // [0, 1); its own stream, so effects never shift game randomness
  std::vector<Particle> particles_;
  float emitDebt_ = 0;
  Vec3 lastOrigin_;
  bool haveOrigin_ = false;
  float elapsed_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  RegisteredFlag registered_;
  std::uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace qv
