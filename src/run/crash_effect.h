// Sparks and debris thrown from the player vehicle's nose when the run ends in
// a crash. It watches the run's end flag, as the chase camera does, rather
// than joining the crash event's handlers.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/particle_system.h"

class CrashEffect : public qv::Behaviour<CrashEffect> {
 public:
  std::vector<qv::Ref<qv::ParticleSystem>> bursts;  // inactive until the crash

  void onEnable() override;
  void update() override;
  void remapRefs(const qv::CloneMap& m) override {
    for (auto& b : bursts) m(b);
  }

 private:
  bool fired_ = false;
};
