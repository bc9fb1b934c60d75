// PhysicsWorld: moves rigid bodies each physics step, reports contacts between
// colliders and answers ray casts. Install with engine.get<qv::PhysicsWorld>();
// colliders and bodies register themselves while enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ray.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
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

class PhysicsWorld final : public EngineSystem, private PoseWatcher {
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

  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // Where a collider is kept for the pair search. Only colliders with a body
  // can move into a contact, so those are tried against everything, and the
  // rest (fixed ones, even when the game moves them) only against those.
  enum class Kind : std::uint8_t {
    None,
    Moving,   // has a body: in moving_
    Filed,    // fixed, in fixed_ (sorted by lower z bound)
    Pending,  // fixed, in loose_ until the next refiling
    Long,     // fixed but too long (or not finite) to file: in loose_
  };
  struct Entry {
    // What a ray cast reads comes first.
    Vec3 lo, hi;  // bounds, widened by the touch tolerance
    Collider* collider = nullptr;
    OrientedBox box;
    Vec3 reach;               // half the size of box's bounds
    std::uint32_t order = 0;  // first registration: creation order for callbacks
    std::uint32_t regId = 0;  // this registration; a new one forgets old pairs
    Transform* tf = nullptr;  // the collider's, cached
    Rigidbody* body = nullptr;
    std::uint64_t bodyLookup = 0;    // the hierarchy version body was looked up in
    std::uint32_t nextOnTf = kNone;  // the next entry whose collider is on the same transform
    std::uint32_t at = kNone;        // index in fixed_ or loose_, by kind
    Kind kind = Kind::None;
    bool queued = false;    // in moved_
    bool bodyStale = true;  // a body was added or removed above it
  };
  // A filed fixed collider's bounds, copied so that the search reads them in order.
  struct Fixed {
    Vec3 lo, hi;
    std::uint32_t slot;  // kNone: it left, and is skipped until the next refiling
  };
  struct NewPair {
    Collider* a;  // the earlier registered, told first
    Collider* b;
    std::uint32_t regA, regB;  // the registrations the contact was found for
    std::uint64_t order;
  };

  void poseMayHaveChanged(Transform& t) noexcept override;
  void queue(Entry& e) noexcept;
  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void bodiesChangedUnder(Transform& t);
  void markDirty(const Collider& c);
  void unlink(std::uint32_t slot);
  void relink(std::uint32_t from, std::uint32_t to);
  void syncPoses();
  void refresh(Entry& e);
  Rigidbody* bodyOf(Entry& e);
  [[nodiscard]] Kind kindFor(Entry& e);
  void join(std::uint32_t slot, Kind kind);
  void leave(std::uint32_t slot);
  void refile(std::uint32_t slot, Vec3 oldLo, Vec3 oldHi);
  void refileAll();
  void findPairs();
  void consider(const Entry& a, const Entry& b);
  void deliver(const NewPair& p);
  [[nodiscard]] bool stillRegistered(const Collider* c, std::uint32_t regId) const;

  Engine* engine_;
  Vec3 gravity_{0, -9.81f, 0};
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> moving_;    // slots of colliders with a body, sorted by lower z bound
  std::vector<Fixed> fixed_;             // sorted by lower z bound
  std::vector<Fixed> refiled_, merged_;  // scratch of the refiling
  std::vector<std::uint32_t> loose_;     // slots of Pending and Long colliders
  std::vector<Collider*> moved_;         // colliders whose pose or shape may have changed
  std::vector<Rigidbody*> bodies_;
  std::vector<std::uint64_t> touching_;  // sorted (regId, regId) keys of overlapping pairs
  std::vector<std::uint64_t> current_;
  std::vector<NewPair> fresh_;
  std::size_t pending_ = 0;  // Pending colliders in loose_
  std::size_t left_ = 0;     // fixed_ places whose collider left
  float longestFiled_ = 0;   // the longest z extent in fixed_ since the last refiling
  std::uint32_t nextOrder_ = 1;
  std::uint32_t nextRegId_ = 1;
};

}  // namespace qv
