// Vehicle selection: the selected vehicle's index for the next run.
#pragma once

#include "platform/component.h"
#include "platform/process_state.h"

class carSelection : public qv::Behaviour<carSelection> {
 public:
  static inline int carIndex = 0;

 private:
  static inline qv::ProcessReset reset_{[] { carIndex = 0; }};
};
