// World-space box shapes and the exact tests between them (overlap, ray entry).
#pragma once

#include "platform/core/bounds.h"
#include "platform/core/math.h"

namespace qv {


// An oriented box: centre, unit axes (the columns of its rotation) and half
// extents along them.
struct OrientedBox {
  Vec3 center;
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 halfExtents;
  // The box with the given own-space centre and size, placed by a world pose
  // (position, rotation, lossy scale). Negative scale mirrors the centre only.
  static OrientedBox fromPose(Vec3 position, Quat rotation, Vec3 scale, Vec3 localCenter, Vec3 localSize);
  // Where fromPose puts the centre, for these axes: a box that only moved keeps
  // its axes and extents and takes this for its centre.
  [[nodiscard]] Vec3 centreAt(Vec3 position, Vec3 scale, Vec3 localCenter) const;
  [[nodiscard]] Bounds bounds() const;
};

// Boxes closer than this (scaled up a little with their size) count as touching.
inline constexpr float kTouchEpsilon = 1e-4f;

// Separating-axis test over the 15 axes of two boxes; touching counts as overlapping.
[[nodiscard]] bool boxesOverlap(const OrientedBox& a, const OrientedBox& b, float epsilon = kTouchEpsilon);

// Where a ray enters a box: unitDir must be unit length. A ray that starts
// inside the box does not hit it. On a hit, distance and the entry face's
// outward normal are set.
[[nodiscard]] bool rayEntersBox(const OrientedBox& box, Vec3 origin, Vec3 unitDir, float maxDistance, float& distance,
                                Vec3& normal);

}  // namespace qv
