// Collider registration and the attached-body lookup.
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace qv {

// Keeps a collider registered with the physics world while it is enabled. The world sets and
// clears world_, so disable, destroy and the destructor can follow one another and remove it once.
// A copy takes only the trigger flag and starts unregistered.
Collider::Collider(const Collider& o) : Component(o), trigger_(o.trigger_) {}

Collider::~Collider() {
  if (world_) world_->remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Nearest object first; a body without a world is passed over.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* b = dynamic_cast<Rigidbody*>(c.get()); b && b->world_) return b;
  return nullptr;
}

void Collider::onEnable() {
  if (!world_) gameObject().engine().get<PhysicsWorld>().add(*this);
}
void Collider::onDisable() {
  if (world_) world_->remove(*this);
}
void Collider::onDestroy() {
  if (world_) world_->remove(*this);
}
void Collider::shapeChanged() noexcept {
  // Unregistered, it needs no mark: add() reads the shape afresh.
  if (world_) world_->markDirty(*this);
}

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

}  // namespace qv
