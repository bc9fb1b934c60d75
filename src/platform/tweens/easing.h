// Easing curves for tweens: Penner's standard equations plus spring and punch.
#pragma once

#include <optional>
#include <string_view>

namespace qv {

enum class Ease {
  Linear,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic,
  EaseInQuart,
  EaseOutQuart,
  EaseInOutQuart,
  EaseInQuint,
  EaseOutQuint,
  EaseInOutQuint,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseInExpo,
  EaseOutExpo,
  EaseInOutExpo,
  EaseInCirc,
  EaseOutCirc,
  EaseInOutCirc,
  EaseInBack,
  EaseOutBack,
  EaseInOutBack,
  EaseInBounce,
  EaseOutBounce,
  EaseInOutBounce,
  EaseInElastic,
  EaseOutElastic,
  EaseInOutElastic,
  Spring,
  Punch,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::Punch) + 1;

// The eased fraction for a time fraction t. t is clamped to 0..1; every curve
// gives 0 at t = 0 and 1 at t = 1, except Punch, which starts and ends at 0
// (it is an oscillation around the start, amplitude 1). Back, Elastic and Spring
// overshoot in between.
[[nodiscard]] float ease(Ease e, float t);

// The value between start and end at time fraction t (the classic start/end/value form).
[[nodiscard]] float ease(Ease e, float start, float end, float t);

// The punch oscillation of the classic tween libraries: 0 at t = 0 and t = 1,
// a decaying sine of the given amplitude in between.
[[nodiscard]] float punch(float amplitude, float t);

// Names as the classic libraries spell them ("linear", "easeOutExpo", "spring", "punch").
[[nodiscard]] std::string_view easeName(Ease e);
[[nodiscard]] std::optional<Ease> easeFromName(std::string_view name);

}  // namespace qv
