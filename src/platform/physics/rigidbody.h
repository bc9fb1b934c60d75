// Rigidbody: a body the physics step moves by its velocity, with per-axis freezing.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace qv {

class PhysicsWorld;

// Bit flags for Rigidbody::setConstraints. A frozen position axis keeps its
// world value through physics steps; a frozen rotation axis ignores that part
// of the angular velocity. Setting position or rotation directly still works.
enum RigidbodyConstraints : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Behaviour<Rigidbody> {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  // World-space linear velocity in units per second.
  [[nodiscard]] Vec3 velocity() const noexcept { return velocity_; }
  void setVelocity(Vec3 v) noexcept { velocity_ = v; }
  // World-space angular velocity in radians per second (about each world axis).
  [[nodiscard]] Vec3 angularVelocity() const noexcept { return angularVelocity_; }
  void setAngularVelocity(Vec3 w) noexcept { angularVelocity_ = w; }

  // World pose; setting it moves the object's transform at once.
  [[nodiscard]] Vec3 position() const;
  void setPosition(Vec3 p);
  [[nodiscard]] Quat rotation() const;
  void setRotation(Quat q);

  [[nodiscard]] std::uint32_t constraints() const noexcept { return constraints_; }
  void setConstraints(std::uint32_t flags) noexcept { constraints_ = flags & kFreezeAll; }
  void freezeAll() noexcept { constraints_ = kFreezeAll; }

  // A kinematic body is not moved by its velocity; it still makes contacts.
  [[nodiscard]] bool isKinematic() const noexcept { return kinematic_; }
  void setIsKinematic(bool on) noexcept { kinematic_ = on; }
  // Off unless asked: the game drives velocities itself.
  [[nodiscard]] bool useGravity() const noexcept { return useGravity_; }
  void setUseGravity(bool on) noexcept { useGravity_ = on; }

  // Registration with the physics world follows the enabled state.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  [[nodiscard]] std::string_view typeName() const override { return "Rigidbody"; }

 private:
  friend class PhysicsWorld;
  friend class Collider;
  // One physics step: velocity x dt on the unfrozen axes.
  void integrate(float dt, Vec3 gravity);

  Vec3 velocity_{};
  Vec3 angularVelocity_{};
  std::uint32_t constraints_ = kFreezeNone;
  bool kinematic_ = false;
  bool useGravity_ = false;
  PhysicsWorld* world_ = nullptr;  // set while registered
  std::size_t slot_ = 0;
};

}  // namespace qv
