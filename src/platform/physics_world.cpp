// Physics step, contact bookkeeping and ray casts.
#include "platform/physics_world.h"

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/rigidbody.h"

namespace qv {

// Registration rests on the world_ back pointer: add sets it to this world, remove clears it, and
// the destructor clears it for listed colliders and bodies so that none calls into a dead world.
// The step moves nothing, and ray casts and touching answer false, with the hit left unwritten.
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {}
PhysicsWorld::~PhysicsWorld() {
  for (Entry& e : entries_) e.collider->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}
void PhysicsWorld::physicsStep(float) {}
bool PhysicsWorld::raycast(Vec3, Vec3, float, RaycastHit&, std::uint32_t) { return false; }
bool PhysicsWorld::raycast(const Ray& r, float d, RaycastHit& out, std::uint32_t m) {
  return raycast(r.origin, r.direction, d, out, m);
}
bool PhysicsWorld::touching(const Collider&, const Collider&) const { return false; }
void PhysicsWorld::add(Collider& c) { c.world_ = this; }
void PhysicsWorld::remove(Collider& c) { c.world_ = nullptr; }
void PhysicsWorld::add(Rigidbody& b) { b.world_ = this; }
void PhysicsWorld::remove(Rigidbody& b) { b.world_ = nullptr; }
void PhysicsWorld::markDirty(const Collider&) {}

}  // namespace qv
