// Base of the screen-space widget toolkit: a rectangle placed in its parent
// widget's area (or the screen's), drawn and hit-tested while its object is active.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/color_target.h"

namespace qv {

class GameObject;

// Pixels, origin top left, y down. The widget's rectangle is placed by
// `anchor` (a point of the parent area, (0,0) top left to (1,1) bottom right)
// and `pivot` (the point of the rectangle put there): rect.x/y are offsets from
// the anchor. A widget's parent area is the screen rectangle of the nearest
// ancestor object carrying a widget, else the whole screen.
class Widget : public Component, public ColorTarget {
 public:
  Rect rect;
  Vec2 anchor{0, 0};
  Vec2 pivot{0, 0};
  int depth = 0;  // draw order: higher on top; equal depths in hierarchy order
  Color color = Color::white();

  // Shown = the object active in the hierarchy (and this component enabled).
  [[nodiscard]] bool visible() const { return isActiveAndEnabled(); }
  [[nodiscard]] Rect screenRect() const;
  // Shows or hides a widget tree by activating its root.
  static void show(GameObject& root);
  static void hide(GameObject& root);

  [[nodiscard]] Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }

 protected:
  Widget() = default;
  Widget(const Widget&) = default;
};

// A value forced into 0..1; NaN reads as 0.
float clampUnit(float v) noexcept;

}  // namespace qv
