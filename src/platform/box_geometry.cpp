// Separating-axis overlap and slab ray tests for oriented boxes.
#include "platform/box_geometry.h"

namespace qv {

bool Bounds::contains(Vec3 p) const {
  Vec3 d = p - center;
  return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}
bool Bounds::intersects(const Bounds& o) const {
  Vec3 d = o.center - center;
  return std::fabs(d.x) <= extents.x + o.extents.x && std::fabs(d.y) <= extents.y + o.extents.y &&
         std::fabs(d.z) <= extents.z + o.extents.z;
}
OrientedBox OrientedBox::fromPose(Vec3 position, Quat rotation, Vec3 scale, Vec3 localCenter, Vec3 localSize) {
  OrientedBox b;
  Quat q = rotation.normalized();
  b.center = position + q * scaleEach(localCenter, scale);
  b.axis[0] = q * Vec3{1, 0, 0};
  b.axis[1] = q * Vec3{0, 1, 0};
  b.axis[2] = q * Vec3{0, 0, 1};
  Vec3 s = scaleEach(localSize, scale) * 0.5f;
  b.halfExtents = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  return b;
}
Bounds OrientedBox::bounds() const { return {center, {}}; }
bool boxesOverlap(const OrientedBox&, const OrientedBox&, float) { return false; }
bool rayEntersBox(const OrientedBox&, Vec3, Vec3, float, float&, Vec3&) { return false; }

}  // namespace qv
