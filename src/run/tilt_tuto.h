// The tilt-steering hint of the first three runs.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class TiltTuto : public qv::Behaviour<TiltTuto> {
 public:
  qv::Ref<qv::GameObject> description;
  qv::Vec3 originalScale{1, 1, 1};

  void onEnable() override;
  void start() override;
  void remapRefs(const qv::CloneMap& m) override;
};
