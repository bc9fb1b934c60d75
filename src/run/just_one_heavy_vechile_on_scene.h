// Keeps at most one heavy vehicle on the road.
#pragma once

#include "platform/core/component.h"
#include "platform/core/process_state.h"

class JustOneHeavyVechileOnScene : public qv::Behaviour<JustOneHeavyVechileOnScene> {
 public:
  static inline bool isHeavyVechileOnScene = false;

  void start() override;
  void onBecameInvisible() override;
  void onDestroy() override;

 private:
  bool holdsFlag_ = false;  // this vehicle is the one that set the flag
  static inline qv::ProcessReset reset_{[] { isHeavyVechileOnScene = false; }};
};
