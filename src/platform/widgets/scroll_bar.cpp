// Scroll bar handle geometry and value changes.
#include "platform/widgets/scroll_bar.h"

namespace qv {

void ScrollBar::setValue(float v) {
  float c = clampUnit(v);
  if (c == value_) return;
  value_ = c;
  valueChanged.raise(value_);
}

namespace {
bool horizontal(ScrollDirection d) { return d == ScrollDirection::LeftToRight || d == ScrollDirection::RightToLeft; }
bool reversed(ScrollDirection d) { return d == ScrollDirection::RightToLeft || d == ScrollDirection::BottomToTop; }
}  // namespace

Rect ScrollBar::handleRect() const {
  Rect r = screenRect();
  // Screen y grows downwards, so "bottom to top" runs against it.
  float along = reversed(direction) ? 1 - value_ : value_;
  if (horizontal(direction)) {
    float w = r.width * size_;
    return {r.x + along * (r.width - w), r.y, w, r.height};
  }
  float h = r.height * size_;
  return {r.x, r.y + along * (r.height - h), r.width, h};
}

float ScrollBar::valueAt(Vec2 p) const {
  Rect r = screenRect();
  bool hor = horizontal(direction);
  float length = hor ? r.width : r.height;
  float travel = length * (1 - size_);
  if (travel <= 0) return value_;  // the handle fills the track: nothing to scroll
  float handle = length * size_;
  float offset = (hor ? p.x - r.x : p.y - r.y) - handle / 2;
  float along = clampUnit(offset / travel);
  return reversed(direction) ? 1 - along : along;
}

}  // namespace qv
