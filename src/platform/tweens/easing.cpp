// Penner's easing equations in their normalised form (t and result in 0..1).
#include "platform/tweens/easing.h"

#include <array>
#include <cmath>

#include "platform/core/math.h"

namespace qv {

namespace {

// Sets how far the back curves swing past their ends: at t = 0.42 EaseInBack is at its lowest,
// about -0.1, a tenth of the whole distance.
constexpr float kBack = 1.70158f;
// The in-out form squeezes each swing into half the height, so it needs a larger constant to dip
// by about 0.1 as well.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness. Since n = d * d, the first reaches exactly 1 at t = 1 / d,
// and each added constant makes its arc meet the next one at 1. Changing one number alone opens a
// jump at a joint.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The second half is the first one turned around the point (0.5, 0.5): for p = 2, t = 0.25 gives
// 0.125 and t = 0.75 gives 0.875.
float inOutPow(float t, float p) { return t < 0.5f ? std::pow(2 * t, p) / 2 : 1 - std::pow(-2 * t + 2, p) / 2; }

// Indexed by the enum's value, so the order must match Ease. A missing entry still compiles and
// leaves an empty name at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",           "easeInQuad",   "easeOutQuad",   "easeInOutQuad",   "easeInCubic",   "easeOutCubic",
    "easeInOutCubic",   "easeInQuart",  "easeOutQuart",  "easeInOutQuart",  "easeInQuint",   "easeOutQuint",
    "easeInOutQuint",   "easeInSine",   "easeOutSine",   "easeInOutSine",   "easeInExpo",    "easeOutExpo",
    "easeInOutExpo",    "easeInCirc",   "easeOutCirc",   "easeInOutCirc",   "easeInBack",    "easeOutBack",
    "easeInOutBack",    "easeInBounce", "easeOutBounce", "easeInOutBounce", "easeInElastic", "easeOutElastic",
    "easeInOutElastic", "spring",       "punch",
};

}  // namespace

// The ends are returned outright because the sine is not at zero at t = 1. The first swing reaches
// about 0.59 of the amplitude at t = 0.075, where the sine peaks and the decay is 2^-0.75.
float punch(float amplitude, float t) {
  if (t <= 0 || t >= 1) return 0;
  constexpr float period = 0.3f;
  return amplitude * std::pow(2.0f, -10 * t) * std::sin(t * 2 * kPi / period);
}

float ease(Ease e, float t) {
  // Exact ends, so that a finished tween lands on its end value to the last bit.
  if (t <= 0) return 0;
  if (t >= 1) return e == Ease::Punch ? 0 : 1;
  // From here t lies strictly between 0 and 1, which keeps the operands of the roots and powers
  // below from going negative.
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::EaseInQuad:
      return t * t;
    case Ease::EaseOutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOutQuad:
      return inOutPow(t, 2);
    case Ease::EaseInCubic:
      return t * t * t;
    case Ease::EaseOutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::EaseInOutCubic:
      return inOutPow(t, 3);
    case Ease::EaseInQuart:
      return std::pow(t, 4.0f);
    case Ease::EaseOutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::EaseInOutQuart:
      return inOutPow(t, 4);
    case Ease::EaseInQuint:
      return std::pow(t, 5.0f);
    case Ease::EaseOutQuint:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::EaseInOutQuint:
      return inOutPow(t, 5);
    case Ease::EaseInSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::EaseOutSine:
      return std::sin(t * kPi / 2);
    case Ease::EaseInOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::EaseInExpo:
      return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::EaseOutExpo:
      return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::EaseInOutExpo:
      if (t == 0 || t == 1) return t;
      // Both halves give 0.5 at t = 0.5, where the exponents are 0.
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::EaseInCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::EaseOutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::EaseInOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::EaseInBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::EaseOutBack: {
      float u = t - 1;
      // u runs from -1 to 0, so the cubic term pulls down while the square lifts the curve above 1
      // before it settles.
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::EaseInOutBack: {
      float u = 2 * t;
      if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      u -= 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::EaseInBounce:
      // The out-bounce played backwards and upside down, so the small hops come first.
      return 1 - outBounce(1 - t);
    case Ease::EaseOutBounce:
      return outBounce(t);
    case Ease::EaseInOutBounce:
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case Ease::EaseInElastic: {
      // Period 0.3, amplitude 1 (so the phase shift is period / 4).
      if (t == 0 || t == 1) return t;
      constexpr float c = 2 * kPi / 3;
      // At t = 1 the sine's argument is -pi/2, so the leading minus brings the curve to 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c);
    }
    case Ease::EaseOutElastic: {
      if (t == 0 || t == 1) return t;
      constexpr float c = 2 * kPi / 3;
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c) + 1;
    }
    case Ease::EaseInOutElastic: {
      // Period 0.45 over the whole curve.
      if (t == 0 || t == 1) return t;
      constexpr float c = 2 * kPi / 4.5f;
      // The shift of 11.125 puts the sine at -1 when t = 0.5, so both branches meet at 0.5.
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case Ease::Spring:
      // The power of 1 - t damps the wobble and the last factor stretches the early part: t = 0.5
      // already gives about 1.05, and both fade out towards t = 1.
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    case Ease::Punch:
      return punch(1, t);
  }
  // Reached only by a value that is no enumerator; it then behaves as Linear.
  return t;
}

// The result can leave the range from start to end when the curve overshoots: 10 to 20 with
// EaseOutBack peaks near 21.
float ease(Ease e, float start, float end, float t) { return start + (end - start) * ease(e, t); }

std::string_view easeName(Ease e) {
  // A negative value turns into a huge index here, so the one bound check below covers both sides.
  auto i = static_cast<std::size_t>(e);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

// Exact, case-sensitive search; the position found is the enum value, which again relies on the
// order of kNames.
std::optional<Ease> easeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace qv
