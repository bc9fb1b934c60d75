// A placeholder component that scenes may carry; it does nothing.
#pragma once

#include "platform/core/component.h"

class store : public qv::Behaviour<store> {
 public:
  [[nodiscard]] std::string_view typeName() const override { return "store"; }
};
