// The loading panel's spinner; one second after it first runs it loads the
// gameplay scene chosen in the level choice.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

class LoadingSpin : public qv::Behaviour<LoadingSpin> {
 public:
  static constexpr float kWait = 1.0f;
  qv::Vec3 rotationDirection{};  // degrees per second about the own x, y, z axes

  void start() override;
  void update() override;
  [[nodiscard]] std::string_view typeName() const override { return "LoadingSpin"; }

 private:
  qv::Routine loadAfterWait();
};
