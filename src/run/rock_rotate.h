// Turns its object by a random multiple of 10 degrees, then removes itself.
#pragma once

#include "platform/core/component.h"

class rockRotate : public qv::Behaviour<rockRotate> {
 public:
  void start() override;
};
