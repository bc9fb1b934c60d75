// Removes its object when no camera sees it any more.
#pragma once

#include "platform/core/component.h"

class Destroyer : public qv::Behaviour<Destroyer> {
 public:
  void onBecameInvisible() override;
};
