// BoxCollider: an oriented box in the object's own units, scaled by its lossy scale.
#pragma once

#include <cstdint>

#include "platform/physics/collider.h"

namespace qv {

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
 public:
  // Centre and size are in the object's own space; both may change at run time
  // and take effect at the next physics step or query.
  [[nodiscard]] Vec3 center() const noexcept { return center_; }
  void setCenter(Vec3 c) noexcept;
  [[nodiscard]] Vec3 size() const noexcept { return size_; }
  void setSize(Vec3 s) noexcept;

  [[nodiscard]] OrientedBox worldBox() const override;
  [[nodiscard]] std::string_view typeName() const override { return "BoxCollider"; }

 private:
  [[nodiscard]] OrientedBox measure() const;
  Vec3 center_{};
  Vec3 size_{1, 1, 1};
  // Physics and the game ask for the box every frame; most do not move between.
  mutable OrientedBox box_{};
  mutable std::uint64_t boxVersion_ = 0;  // the transform's pose version of box_ (0: none)
  // The local rotation and scale box_'s axes and extents were made for, when it
  // was made without a parent: a box that has only moved since keeps them.
  mutable Quat axesRotation_{};
  mutable Vec3 axesScale_{};
  mutable bool axesKnown_ = false;
};

}  // namespace qv
