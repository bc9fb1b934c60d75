// The ad mediation engine's entry points used by the rest of the game.
#pragma once

#include "platform/component.h"
#include "platform/process_state.h"
#include "platform/ref.h"

class AdEngine : public qv::Behaviour<AdEngine> {
 public:
  static inline qv::Ref<AdEngine> _instance;

  void fullAd() {}
  void HideAds() {}
  void UnHideAds() {}
  void videoAd() {}

 private:
  static inline qv::ProcessReset reset_{[] { _instance.reset(); }};
};
