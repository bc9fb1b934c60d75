// Removes its object when no camera sees it any more.
#pragma once

#include "platform/component.h"

class Destroyer : public qv::Behaviour<Destroyer> {
 public:
  void onBecameInvisible() override;
};
