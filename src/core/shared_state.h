// Process-wide values that more than one game folder reads or writes. They sit
// at the bottom of the game's layers so that no folder reaches up into another
// one's class for them; their owners' classes still name them as before
// (carSelection::carIndex, AdCoVideoAdCalling::is_reward_btn).
#pragma once

#include "platform/core/process_state.h"

struct SharedState {
  // The selected vehicle: the shop moves it, the run creates that vehicle.
  static inline int carIndex = 0;
  // The reward-video offer may show its buttons: the ad engine sets it.
  static inline bool is_reward_btn = false;

 private:
  static inline qv::ProcessReset reset_{[] {
    carIndex = 0;
    is_reward_btn = false;
  }};
};
