// The app shell's flags that the main menu reads and writes; the shell's own
// behaviour (splash, consent, exit prompt) grows here.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/process_state.h"

class orvelta_engine : public qv::Behaviour<orvelta_engine> {
 public:
  static inline bool is_show_prompt = false;  // the exit prompt is up
  static inline bool is_active_menu = false;
  // The game's number at the maker's server.
  static inline std::string AppID = "7654";

 private:
  static inline qv::ProcessReset reset_{[] {
    is_show_prompt = false;
    is_active_menu = false;
    AppID = "7654";
  }};
};
