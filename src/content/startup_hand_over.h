// Stand-in for the app shell of the start-up scene: hands over to the main menu.
#pragma once

#include "platform/component.h"

namespace content {

class StartupHandOver : public qv::Behaviour<StartupHandOver> {
 public:
  void start() override;
};

}  // namespace content
