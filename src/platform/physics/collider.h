// Collider: the base of all contact shapes; registers with the physics world while enabled.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/physics/box_geometry.h"

namespace qv {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& o);
  ~Collider() override;

  // A trigger reports trigger contacts (to both partners) instead of collisions.
  [[nodiscard]] bool isTrigger() const noexcept { return trigger_; }
  void setIsTrigger(bool on) noexcept { trigger_ = on; }

  // The enabled Rigidbody on this object or the nearest parent that has one.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // World-space bounds of the shape as it is now.
  [[nodiscard]] Bounds bounds() const { return worldBox().bounds(); }
  // The shape in world space, from the object's current transform.
  [[nodiscard]] virtual OrientedBox worldBox() const = 0;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  [[nodiscard]] std::string_view typeName() const override { return "Collider"; }

 protected:
  // Shape parameters changed: the world recomputes this collider's pose.
  void shapeChanged() noexcept;

 private:
  friend class PhysicsWorld;
  bool trigger_ = false;
  PhysicsWorld* world_ = nullptr;  // set while registered
  std::uint32_t slot_ = 0;         // index into the world's collider table
  std::uint32_t order_ = 0;        // first registration, for a stable callback order
};

}  // namespace qv
