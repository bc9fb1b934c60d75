// BoxCollider shape in world space.
#include "platform/physics/box_collider.h"

#include <cstring>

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

namespace {
// Bit for bit, so that a reused box is exactly the one that would be made afresh.
template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

OrientedBox BoxCollider::measure() const {
  const Transform& t = transform();
  if (!t.parent()) {
    const Quat rotation = t.localRotation();
    const Vec3 scale = t.localScale();
    if (boxVersion_ && axesKnown_ && sameBits(rotation, axesRotation_) && sameBits(scale, axesScale_)) {
      OrientedBox b = box_;
      b.center = b.centreAt(t.localPosition(), scale, center_);
      return b;
    }
    axesRotation_ = rotation;
    axesScale_ = scale;
    axesKnown_ = true;
    return OrientedBox::fromPose(t.localPosition(), rotation, scale, center_, size_);
  }
  axesKnown_ = false;
  // Under a parent the centre goes through the whole chain, so a rotated child of a
  // non-uniformly scaled parent still has its centre where the transform puts it;
  // the box itself stays a box (lossy scale), as there is no shear.
  OrientedBox b = OrientedBox::fromPose(t.position(), t.rotation(), t.lossyScale(), {}, size_);
  b.center = t.transformPoint(center_);
  return b;
}

}  // namespace qv
