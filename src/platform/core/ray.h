// A half-line in world space: what a camera casts through a screen point.
#pragma once

#include "platform/core/math.h"

namespace qv {

struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};  // unit length
  constexpr Ray() = default;
  Ray(Vec3 o, Vec3 d) : origin(o), direction(d.normalized()) {}
  [[nodiscard]] constexpr Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace qv
