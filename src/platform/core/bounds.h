// Axis-aligned box in world space: renderer bounds and the visibility test.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/math.h"
#include "platform/core/ray.h"

namespace qv {

// Keeps a box as centre and half size and derives its corners on demand. The overlap, containment
// and ray tests all work axis by axis on those corners. Faces count as part of the box, so boxes
// that merely touch intersect.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size on each axis
  constexpr Bounds() = default;
  // Takes the full size and halves it: size 2 gives extents of 1.
  constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
  static constexpr Bounds fromMinMax(Vec3 lo, Vec3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

  [[nodiscard]] constexpr Vec3 size() const { return extents * 2.0f; }
  [[nodiscard]] constexpr Vec3 min() const { return center - extents; }
  [[nodiscard]] constexpr Vec3 max() const { return center + extents; }
  [[nodiscard]] constexpr bool contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  [[nodiscard]] constexpr bool intersects(const Bounds& o) const {
    Vec3 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  // Distance along the ray to where it enters the box (0 when it starts inside),
  // or a negative value when it misses.
  [[nodiscard]] float intersectRay(const Ray& r) const {
    // Narrows the stretch of the ray that lies between both faces on every axis. Starting tMin at
    // 0 gives 0 for an inside start and a miss for a box wholly behind. The result counts in
    // lengths of r.direction, so it is a distance only for a unit direction.
    float tMin = 0, tMax = 3.4e38f;
    const float o[3] = {r.origin.x, r.origin.y, r.origin.z}, d[3] = {r.direction.x, r.direction.y, r.direction.z};
    const float lo[3] = {center.x - extents.x, center.y - extents.y, center.z - extents.z};
    const float hi[3] = {center.x + extents.x, center.y + extents.y, center.z + extents.z};
    for (int i = 0; i < 3; ++i) {
      // A ray parallel to these faces never crosses them, so only its origin decides, and the
      // division by almost zero is avoided.
      if (std::abs(d[i]) < 1e-12f) {
        if (o[i] < lo[i] || o[i] > hi[i]) return -1;
        continue;
      }
      float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
      // A negative direction meets the hi face first. For faces at -1 and 1, origin 3 and
      // direction -1 give 4 and 2, swapped to 2 and 4.
      if (t1 > t2) std::swap(t1, t2);
      tMin = std::max(tMin, t1);
      tMax = std::min(tMax, t2);
      if (tMin > tMax) return -1;
    }
    return tMin;
  }
  // Grows this box to the smallest one holding both; the corners are copied before *this is
  // overwritten.
  void encapsulate(const Bounds& o) {
    Vec3 lo = min(), hi = max(), c = o.min(), d = o.max();
    *this = fromMinMax({std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)},
                       {std::max(hi.x, d.x), std::max(hi.y, d.y), std::max(hi.z, d.z)});
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace qv
