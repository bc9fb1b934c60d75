// A scroll bar widget: a handle of `size` (fraction of the track) at `value`
// along the track. Dragging the handle with the pointer moves the value.
#pragma once

#include "platform/core/event.h"
#include "platform/widgets/widget.h"

namespace qv {

enum class ScrollDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

class ScrollBar : public Behaviour<ScrollBar, Widget> {
 public:
  ScrollBar() = default;
  ScrollBar(const ScrollBar& o) : Behaviour(o), direction(o.direction), value_(o.value_), size_(o.size_) {}

  ScrollDirection direction = ScrollDirection::BottomToTop;

  [[nodiscard]] float value() const noexcept { return value_; }
  // Clamped to 0..1; raises valueChanged when the stored value changes.
  void setValue(float v);
  [[nodiscard]] float size() const noexcept { return size_; }
  void setSize(float s) noexcept { size_ = clampUnit(s); }
  // The handle's rectangle on the screen.
  [[nodiscard]] Rect handleRect() const;
  // The value that puts the handle's centre nearest to a screen point.
  [[nodiscard]] float valueAt(Vec2 screenPoint) const;

  Event<float> valueChanged;
  [[nodiscard]] std::string_view typeName() const override { return "ScrollBar"; }

 private:
  float value_ = 0;
  float size_ = 0.2f;
};

}  // namespace qv
