// A see-through panel that comes in faint and darkens: the end-of-run panel
// shows first what lies behind it (the crash), then settles at its own alpha.
#pragma once

#include "platform/core/component.h"

class FadeIn : public qv::Behaviour<FadeIn> {
 public:
  float from = 0.25f;    // the alpha it starts at, each time it is shown
  float seconds = 1.2f;  // of real time, to its material's own alpha

  void onEnable() override;
  void update() override;

 private:
  void apply();
  float target_ = -1;  // the material's alpha, read the first time
  float elapsed_ = 0;
};
