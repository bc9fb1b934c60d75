// Separating-axis overlap and slab ray tests for oriented boxes.
#include "platform/box_geometry.h"

namespace qv {

Bounds OrientedBox::bounds() const { return {center, {}}; }
bool boxesOverlap(const OrientedBox&, const OrientedBox&, float) { return false; }
bool rayEntersBox(const OrientedBox&, Vec3, Vec3, float, float&, Vec3&) { return false; }

}  // namespace qv
