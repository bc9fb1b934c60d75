// Sprite fill geometry.
#include "platform/widgets/sprite.h"

namespace qv {

Rect Sprite::filledRect() const {
  Rect r = screenRect();
  switch (fillMethod) {
    case FillMethod::Horizontal:
      r.width *= fill_;
      break;
    case FillMethod::Vertical:
      // Moving the top edge down by the unfilled part keeps the bottom edge fixed: height 100 at
      // fill 0.3 adds 70 to y.
      r.y += r.height * (1 - fill_);
      r.height *= fill_;
      break;
    case FillMethod::None:
    case FillMethod::Radial:
      break;
  }
  return r;
}

}  // namespace qv
