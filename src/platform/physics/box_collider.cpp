// BoxCollider shape in world space.
#include "platform/physics/box_collider.h"

#include "platform/core/transform.h"

namespace qv {

void BoxCollider::setCenter(Vec3 c) noexcept {
  center_ = c;
  boxVersion_ = 0;
  shapeChanged();
}

void BoxCollider::setSize(Vec3 s) noexcept {
  size_ = s;
  boxVersion_ = 0;
  shapeChanged();
}

OrientedBox BoxCollider::worldBox() const {
  const Transform& t = transform();
  const std::uint64_t version = t.poseVersion();
  if (version != boxVersion_) {
    box_ = measure();
    boxVersion_ = version;
  }
  return box_;
}

OrientedBox BoxCollider::measure() const {
  const Transform& t = transform();
  if (!t.parent()) return OrientedBox::fromPose(t.localPosition(), t.localRotation(), t.localScale(), center_, size_);
  // Under a parent the centre goes through the whole chain, so a rotated child of a
  // non-uniformly scaled parent still has its centre where the transform puts it;
  // the box itself stays a box (lossy scale), as there is no shear.
  OrientedBox b = OrientedBox::fromPose(t.position(), t.rotation(), t.lossyScale(), {}, size_);
  b.center = t.transformPoint(center_);
  return b;
}

}  // namespace qv
