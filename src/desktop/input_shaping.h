// Input shaping that needs neither SDL nor a browser, shared by the window
// game and the browser front end: the keyboard's tilt ramp, tilt as an
// accelerometer reading, and the letterboxed picture inside a window.
#pragma once

#include "platform/core/math.h"

namespace qv {

// Tilt from digital keys: the reading moves towards -1 / +1 while Left or
// Right is held and back to 0 when released, at kRate per second, so the
// vehicle eases into a turn as it would on a tilted phone.
class TiltRamp {
 public:
  static constexpr float kRate = 3.0f;  // full tilt in a third of a second

  void setLeft(bool held) noexcept { left_ = held; }
  void setRight(bool held) noexcept { right_ = held; }
  [[nodiscard]] bool held() const noexcept { return left_ != right_; }
  // Advances by dt real seconds; the new reading.
  float advance(float dt) noexcept;
  [[nodiscard]] float value() const noexcept { return value_; }
  void reset() noexcept { value_ = 0, left_ = right_ = false; }

 private:
  bool left_ = false;
  bool right_ = false;
  float value_ = 0;
};

// The accelerometer reading (in g) of a device tilted sideways by `tilt`
// (-1..1): gravity splits between x and the screen's normal.
[[nodiscard]] Vec3 tiltToAcceleration(float tilt) noexcept;

// The game's picture inside the window: the largest rectangle of the game's
// aspect, centred, with bars on the other sides. Window pixels have their
// origin at the top left (as SDL reports them).
struct Letterbox {
  int x = 0, y = 0, width = 1, height = 1;  // y counted from the window's top

  [[nodiscard]] static Letterbox fit(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight);
  // A window point as game pixels with the origin at the bottom left; points
  // on the bars are clamped to the picture's edge.
  [[nodiscard]] Vec2 toBottomLeft(float windowX, float windowY) const noexcept;
  // The same point with the origin at the top left (widgets, immediate GUI).
  [[nodiscard]] Vec2 toTopLeft(float windowX, float windowY) const noexcept;
};

}  // namespace qv
