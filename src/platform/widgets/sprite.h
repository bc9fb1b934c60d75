// An image widget: a named texture, tinted, optionally only partly filled
// (progress bars, spinners).
#pragma once

#include <string>

#include "platform/widgets/widget.h"

namespace qv {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Sprite : public Behaviour<Sprite, Widget> {
 public:
  std::string texture;  // empty: a plain rectangle of `color`
  FillMethod fillMethod = FillMethod::None;

  // 0..1, clamped; how much of the image shows with a fill method set.
  [[nodiscard]] float fillAmount() const noexcept { return fill_; }
  void setFillAmount(float v) noexcept { fill_ = clampUnit(v); }
  // The part of screenRect() that shows for horizontal and vertical fills
  // (left to right, bottom to top); the whole rectangle otherwise.
  [[nodiscard]] Rect filledRect() const;
  [[nodiscard]] std::string_view typeName() const override { return "Sprite"; }

 private:
  float fill_ = 1;
};

}  // namespace qv
