// A half-line in world space, as cameras make them and physics queries take them.
#pragma once

#include "platform/math.h"

namespace qv {

struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};  // need not be unit length; queries normalise it
  [[nodiscard]] Vec3 getPoint(float distance) const { return origin + direction.normalized() * distance; }
};

}  // namespace qv
