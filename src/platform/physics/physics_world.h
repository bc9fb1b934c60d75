// PhysicsWorld: moves rigid bodies each physics step, reports contacts between
// colliders and answers ray casts. Install with engine.get<qv::PhysicsWorld>();
// colliders and bodies register themselves while enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ray.h"
#include "platform/core/ref.h"
#include "platform/physics/box_geometry.h"

namespace qv {

class Collider;
class Engine;
class Rigidbody;
class Transform;

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's attached body, if any
  Ref<Transform> transform;  // the collider's transform
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Frame step 3, after fixedUpdate: move the bodies, then report the pairs
  // that began to overlap.
  void physicsStep(float dt) override;

  // Nearest collider (triggers included) whose box the ray enters within
  // maxDistance, on an object whose layer is in layerMask. A ray that starts
  // inside a box does not hit that box. A zero direction hits nothing.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& out, std::uint32_t layerMask = kAllLayers);
  bool raycast(const Ray& ray, float maxDistance, RaycastHit& out, std::uint32_t layerMask = kAllLayers);

  // Only bodies that use gravity feel it.
  [[nodiscard]] Vec3 gravity() const noexcept { return gravity_; }
  void setGravity(Vec3 g) noexcept { gravity_ = g; }

  // Whether the pair is overlapping as of the last step.
  [[nodiscard]] bool touching(const Collider& a, const Collider& b) const;
  [[nodiscard]] std::size_t colliderCount() const noexcept { return entries_.size(); }
  [[nodiscard]] std::size_t bodyCount() const noexcept { return bodies_.size(); }
  [[nodiscard]] std::size_t touchingCount() const noexcept { return touching_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;

  // A root object's local pose, compared bit for bit.
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  struct Entry {
    // What every pose check reads comes first.
    const Transform* tf = nullptr;  // the collider's, cached: poses are checked every step and query
    Pose pose;                      // as last seen, to skip recomputing unmoved root objects
    bool root = false;
    bool dirty = true;
    Collider* collider = nullptr;
    OrientedBox box;
    Vec3 lo, hi;              // bounds, widened by the touch tolerance
    std::uint32_t order = 0;  // first registration: creation order for callbacks
    std::uint32_t regId = 0;  // this registration; a new one forgets old pairs
    Rigidbody* body = nullptr;
    std::uint32_t bodyEpoch = 0;
    const Transform* bodyParent = nullptr;
  };
  struct NewPair {
    Collider* a;  // the earlier registered, told first
    Collider* b;
    std::uint32_t regA, regB;  // the registrations the contact was found for
    std::uint64_t order;
  };

  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void markDirty(const Collider& c);
  void syncPoses();
  void refresh(Entry& e);
  Rigidbody* bodyOf(Entry& e);
  void findPairs();
  void deliver(const NewPair& p);
  [[nodiscard]] bool stillRegistered(const Collider* c, std::uint32_t regId) const;

  Engine* engine_;
  Vec3 gravity_{0, -9.81f, 0};
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> sweep_;  // entry slots sorted by lower z bound
  std::vector<Rigidbody*> bodies_;
  std::vector<std::uint64_t> touching_;  // sorted (regId, regId) keys of overlapping pairs
  std::vector<std::uint64_t> current_;
  std::vector<NewPair> fresh_;
  std::uint32_t nextOrder_ = 1;
  std::uint32_t nextRegId_ = 1;
  std::uint32_t bodyEpoch_ = 1;
  std::uint64_t syncedPoses_ = ~std::uint64_t{0};  // the engine's pose epoch at the last sync
  bool shapeDirty_ = true;                         // a collider's shape changed since
};

}  // namespace qv
