// The engine's note during a run: a looping clip whose pitch and level follow
// the player vehicle's speed along the road, so nitrous rises and the brake
// falls; it idles when the vehicle stands, and dies away after the crash or
// while the game is paused.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/sound/audio_source.h"

class EngineSound : public qv::Behaviour<EngineSound> {
 public:
  qv::Ref<qv::AudioSource> source;  // loops the engine clip
  float idlePitch = 0.55f;
  float topPitch = 1.5f;
  float topSpeed = 450;  // world units per second where the note peaks
  float volume = 0.45f;

  void start() override;
  void update() override;
  void remapRefs(const qv::CloneMap& m) override { m(source); }

  // What the note is set to now, for tests.
  [[nodiscard]] float pitch() const noexcept { return pitch_; }
  [[nodiscard]] float level() const noexcept { return level_; }

 private:
  float lastZ_ = 0;
  bool seen_ = false;
  float speed_ = 0;
  float pitch_ = 0;
  float level_ = 0;
};
