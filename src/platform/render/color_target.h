// What a colour or alpha tween drives: any component with a tint (a renderer's
// material colour, a text mesh's colour, a widget's colour) implements this.
#pragma once

#include "platform/core/math.h"

namespace qv {

// Mixed into a component class next to its Behaviour base, e.g.
//   class TextMesh : public Behaviour<TextMesh>, public ColorTarget { ... };
// Colour tweens find it on the tweened object (and its children) by dynamic_cast.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  [[nodiscard]] virtual Color tweenColor() const = 0;
  virtual void setTweenColor(Color c) = 0;
};

}  // namespace qv
