// A placeholder component that scenes may carry; it does nothing.
#pragma once

#include "platform/component.h"

class store : public qv::Behaviour<store> {
 public:
  [[nodiscard]] std::string_view typeName() const override { return "store"; }
};
