// A slide-in for a panel or button, restarted every time it is shown.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tweens/tween.h"

enum class Tweenbuttons : std::int32_t {
  inGameEndScroller = 0,
  slideToLeftSide = 1,
  slideToRightSide = 2,
  bringToTop = 3,
  bringToDown = 4,
};

class tweens : public qv::Behaviour<tweens> {
 public:
  static constexpr float kTime = 1.0f;

  Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;

  void onEnable() override;
  void onDisable() override;
  [[nodiscard]] std::string_view typeName() const override { return "tweens"; }

 private:
  qv::Vec3 startPos{};
  qv::TweenId slide_ = 0;
};
