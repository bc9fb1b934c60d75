// Rigidbody pose access and integration.
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace qv {

// A body's pose lives in its transform, which the accessors and integrate read and write directly.
// world_ marks registration: onEnable joins only when it is null, while disabling, destruction and
// the destructor leave only when it is set, so they can follow one another. A copy takes the
// motion settings but starts unregistered.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      velocity_(o.velocity_),
      angularVelocity_(o.angularVelocity_),
      constraints_(o.constraints_),
      kinematic_(o.kinematic_),
      useGravity_(o.useGravity_) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->remove(*this);
}

Vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::setPosition(Vec3 p) { transform().setPosition(p); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::setRotation(Quat q) { transform().setRotation(q); }

void Rigidbody::onEnable() {
  if (!world_) gameObject().engine().get<PhysicsWorld>().add(*this);
}
void Rigidbody::onDisable() {
  if (world_) world_->remove(*this);
}
void Rigidbody::onDestroy() {
  if (world_) world_->remove(*this);
}

void Rigidbody::integrate(float dt, Vec3 gravity) {
  if (kinematic_) return;
  if (useGravity_) {
    // Gravity is added before the move: from rest, -10 on y with dt 0.1 gives velocity -1 and a
    // move of -0.1 in the same step.
    if (!(constraints_ & kFreezePositionX)) velocity_.x += gravity.x * dt;
    if (!(constraints_ & kFreezePositionY)) velocity_.y += gravity.y * dt;
    if (!(constraints_ & kFreezePositionZ)) velocity_.z += gravity.z * dt;
  }
  Vec3 d = velocity_ * dt;
  // The stored velocity is kept, so it acts again once the axis is unfrozen.
  if (constraints_ & kFreezePositionX) d.x = 0;
  if (constraints_ & kFreezePositionY) d.y = 0;
  if (constraints_ & kFreezePositionZ) d.z = 0;
  if (d != Vec3{}) {
    // Frozen axes are copied, not recomputed, so they keep their exact value.
    const Vec3 p = position();
    Vec3 q = p + d;
    if (d.x == 0) q.x = p.x;
    if (d.y == 0) q.y = p.y;
    if (d.z == 0) q.z = p.z;
    setPosition(q);
  }
  Vec3 w = angularVelocity_;
  if (constraints_ & kFreezeRotationX) w.x = 0;
  if (constraints_ & kFreezeRotationY) w.y = 0;
  if (constraints_ & kFreezeRotationZ) w.z = 0;
  const float rate = w.length();
  // The rate check avoids dividing by zero. Multiplying on the left turns about world axes, and
  // normalising stops rounding drift from building up.
  if (rate > 0) setRotation((Quat::axisAngle(w / rate, rate * dt * kRad2Deg) * rotation()).normalized());
}

}  // namespace qv
