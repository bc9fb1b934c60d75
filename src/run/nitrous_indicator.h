// The run's nitrous reserve and its gauge.
#pragma once

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"

class NitrousIndicator : public qv::Behaviour<NitrousIndicator> {
 public:
  static inline qv::Ref<NitrousIndicator> Static;
  static inline float NitrousCount = 0;

  bool isNitrousOn = false;
  float nitrousDecrementSpeed = 10;
  qv::MaterialPtr progress;         // its "_Cutoff" shows the fill
  qv::Ref<qv::Transform> barScaler;  // its x scale shows the fill

  static void declareOps(qv::OpBuilder<NitrousIndicator>& b) {
    b.add("UpdateNitrousDisplay", &NitrousIndicator::UpdateNitrousDisplay);
  }
  void UpdateNitrousDisplay();
  void onEnable() override;
  void update() override;
  void remapRefs(const qv::CloneMap& m) override { m(barScaler); }

 private:
  static inline qv::ProcessReset reset_{[] {
    Static.reset();
    NitrousCount = 0;
  }};
};
