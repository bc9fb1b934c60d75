// The keyboard's tilt ramp and the letterbox, kept free of SDL so that the
// browser front end shares them.
#include "desktop/input_shaping.h"

#include <algorithm>
#include <cmath>

namespace qv {

float TiltRamp::advance(float dt) noexcept {
  // Holding both keys cancels out and aims at 0, just as holding neither does.
  const float target = left_ == right_ ? 0.0f : (right_ ? 1.0f : -1.0f);
  // A negative dt gives a zero step, so the reading cannot run away from its target.
  const float step = kRate * std::max(dt, 0.0f);
  // The min and max stop the reading exactly on the target: 0.9 with a step of 0.3 ends at 1, not
  // 1.2.
  if (value_ < target)
    value_ = std::min(target, value_ + step);
  else
    value_ = std::max(target, value_ - step);
  return value_;
}

Vec3 tiltToAcceleration(float tilt) noexcept {
  const float x = clampf(tilt, -1, 1);
  // The vector keeps length 1: a tilt of 0.6 gives (0.6, 0, -0.8).
  return {x, 0, -std::sqrt(std::max(0.0f, 1 - x * x))};
}

Letterbox Letterbox::fit(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight) {
  Letterbox b;
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight, 1);
  // Without a usable aspect the picture fills the window, which also keeps the divisions below
  // from dividing by zero.
  if (aspectWidth < 1 || aspectHeight < 1) {
    b.width = windowWidth, b.height = windowHeight;
    return b;
  }
  // Integer cross-multiplication so that an exact fit gets no one-pixel bar.
  if (static_cast<long long>(windowWidth) * aspectHeight > static_cast<long long>(windowHeight) * aspectWidth) {
    // Bars left and right: 1000x480 at 5:3 gives width 800 and x = 100.
    b.height = windowHeight;
    b.width = std::max(1, static_cast<int>(static_cast<long long>(windowHeight) * aspectWidth / aspectHeight));
  } else {
    // Bars above and below: 800x600 at 5:3 gives height 480 and y = 60.
    b.width = windowWidth;
    b.height = std::max(1, static_cast<int>(static_cast<long long>(windowWidth) * aspectHeight / aspectWidth));
  }
  b.x = (windowWidth - b.width) / 2;
  b.y = (windowHeight - b.height) / 2;
  return b;
}

Vec2 Letterbox::toTopLeft(float windowX, float windowY) const noexcept {
  return {clampf(windowX - static_cast<float>(x), 0, static_cast<float>(width)),
          clampf(windowY - static_cast<float>(y), 0, static_cast<float>(height))};
}

Vec2 Letterbox::toBottomLeft(float windowX, float windowY) const noexcept {
  const Vec2 p = toTopLeft(windowX, windowY);
  return {p.x, static_cast<float>(height) - p.y};
}

}  // namespace qv
