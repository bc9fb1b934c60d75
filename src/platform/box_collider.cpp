// BoxCollider shape in world space.
#include "platform/box_collider.h"

#include "platform/transform.h"

namespace qv {

// Stores a box's centre and size in local space and poses it in world space on request. Both
// setters call shapeChanged() after storing.
void BoxCollider::setCenter(Vec3 c) noexcept {
  center_ = c;
  shapeChanged();
}

void BoxCollider::setSize(Vec3 s) noexcept {
  size_ = s;
  shapeChanged();
}

OrientedBox BoxCollider::worldBox() const {
  const Transform& t = transform();
  return OrientedBox::fromPose(t.position(), t.rotation(), t.lossyScale(), center_, size_);
}

}  // namespace qv
