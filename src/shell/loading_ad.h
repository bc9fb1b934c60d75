// The waiting overlay's count-up: a fill bar and a percentage from 0 to 100 over
// `startTime` seconds of game time, after which the overlay closes by itself.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/widgets/label.h"
#include "platform/widgets/sprite.h"

class LoadingAd : public qv::Behaviour<LoadingAd> {
 public:
  qv::RoutineHandle countUp;
  qv::Ref<qv::Sprite> loading;
  qv::Ref<qv::Label> PERCENTAGE;
  float startTime = 15;

  static void declareOps(qv::OpBuilder<LoadingAd>& b) { b.add("Start1", &LoadingAd::Start1); }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void remapRefs(const qv::CloneMap& m) override {
    m(loading);
    m(PERCENTAGE);
  }

  void Start1();
  qv::Routine loadAd();
};
