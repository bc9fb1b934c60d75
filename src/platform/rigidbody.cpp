// Rigidbody pose access and integration.
#include "platform/rigidbody.h"

#include "platform/engine.h"
#include "platform/physics_world.h"

namespace qv {

// Reads and writes the pose straight through the transform and belongs to a physics world while
// world_ is set. Enabling joins the world; disabling, destroying or destructing leaves it. A copy
// takes the motion settings but not world_, so it has to join by being enabled itself.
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
  // The test keeps a body that already has a world from being added again.
  if (!world_) gameObject().engine().get<PhysicsWorld>().add(*this);
}
void Rigidbody::onDisable() {
  if (world_) world_->remove(*this);
}
void Rigidbody::onDestroy() {
  if (world_) world_->remove(*this);
}

void Rigidbody::integrate(float, Vec3) {}

}  // namespace qv
