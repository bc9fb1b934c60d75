// Particle effects: emission, lifetime, stop, and hiding with the object.
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/harness.h"

namespace {

// Runs particle effects on simulated time and compares the live count with rate times elapsed
// time, limited by lifetime or by the particle cap. It also follows the playing state through
// stop, hiding and showing, where playing and emitting are separate states.
TEST(ParticleSystem, EmitsAlongItsAxisAndAges) {
  qvtest::Harness h;
  auto& o = h.engine().createObject("Effect");
  o.transform().setPosition({0, 1, 0});
  o.transform().setEulerAngles({0, 180, 0});  // emits towards -z, behind a car
  auto& ps = o.addComponent<qv::ParticleSystem>();
  ps.emissionRate = 100;
  ps.startLifetime = 0.5f;
  // Within 10 degrees of the axis at least cos 10, about 0.985, of the speed stays along it, which
  // allows a firm bound on z velocity.
  ps.coneAngle = 10;
  ASSERT_TRUE(ps.isPlaying()) << "plays on enable";
  h.seconds(0.25f);
  EXPECT_NEAR(static_cast<float>(ps.particleCount()), 25, 2);
  for (const qv::Particle& p : ps.particles()) {
    EXPECT_LT(p.velocity.z, -4.9f);
    EXPECT_LE(p.position.z, 0);
  }
  h.seconds(1);
  EXPECT_NEAR(static_cast<float>(ps.particleCount()), 50, 2) << "steady state: rate x lifetime";
  ps.stop();
  h.seconds(0.25f);
  EXPECT_TRUE(ps.isPlaying()) << "live particles run out";
  EXPECT_FALSE(ps.isEmitting());
  // Now 0.55 s after the stop, past the 0.5 s lifetime of the youngest particle.
  h.seconds(0.3f);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, HidingTheObjectClearsAndShowingRestarts) {
  qvtest::Harness h;
  auto& o = h.engine().createObject("Effect");
  auto& ps = o.addComponent<qv::ParticleSystem>();
  ps.maxParticles = 5;
  ps.emissionRate = 1000;
  h.step(3);
  EXPECT_EQ(ps.particleCount(), 5u) << "capped";
  o.setActive(false);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(ps.isPlaying());
  // The flag is read again on activation, not just when the component is added.
  ps.playOnAwake = false;
  o.setActive(false);
  o.setActive(true);
  EXPECT_FALSE(ps.isPlaying());
}

}  // namespace
