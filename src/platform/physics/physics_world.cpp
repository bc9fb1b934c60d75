// Physics step, contact bookkeeping and ray casts.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace qv {

namespace {

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

// Slab test of a ray against axis-aligned bounds, for pruning before the exact
// test. The ray's reciprocals are worked out once per cast, not per box.
struct RaySlabs {
  float o[3];
  float inv[3];
  bool parallel[3];
  RaySlabs(Vec3 origin, Vec3 u) : o{origin.x, origin.y, origin.z} {
    const float us[3] = {u.x, u.y, u.z};
    for (int i = 0; i < 3; ++i) {
      parallel[i] = std::fabs(us[i]) < 1e-12f;
      inv[i] = parallel[i] ? 0.0f : 1.0f / us[i];
    }
  }
  [[nodiscard]] bool hits(Vec3 lo, Vec3 hi, float maxT) const {
    float t0 = 0, t1 = maxT;
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
      if (parallel[i]) {
        if (o[i] < los[i] || o[i] > his[i]) return false;
        continue;
      }
      float a = (los[i] - o[i]) * inv[i], b = (his[i] - o[i]) * inv[i];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (t0 > t1) return false;
    }
    return true;
  }
};

template <class F>
void guardedCall(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logError(std::string(what) + " of a component on '" + c.gameObject().name() + "' failed: " + e.what());
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {
  // Room for a crowded road's contacts from the start, so that a step does not
  // allocate the first time more things touch than ever before.
  constexpr std::size_t kPairs = 256;
  touching_.reserve(kPairs);
  current_.reserve(kPairs);
  fresh_.reserve(kPairs);
}

PhysicsWorld::~PhysicsWorld() {
  for (Entry& e : entries_) e.collider->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

// ------------------------------------------------------------ registration

void PhysicsWorld::add(Collider& c) {
  if (c.world_) return;
  if (!c.order_) c.order_ = nextOrder_++;
  Entry e;
  e.collider = &c;
  e.tf = &c.transform();
  e.order = c.order_;
  e.regId = nextRegId_++;
  c.world_ = this;
  c.slot_ = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(e);
  refresh(entries_.back());
  sweep_.push_back(c.slot_);
}

void PhysicsWorld::remove(Collider& c) {
  if (c.world_ != this) return;
  const std::uint32_t slot = c.slot_;
  const std::uint32_t reg = entries_[slot].regId;
  // Its pairs are forgotten: enabled again, it reports afresh.
  std::erase_if(touching_, [reg](std::uint64_t k) {
    return static_cast<std::uint32_t>(k >> 32) == reg || static_cast<std::uint32_t>(k) == reg;
  });
  const auto last = static_cast<std::uint32_t>(entries_.size() - 1);
  if (slot != last) {
    entries_[slot] = entries_[last];
    entries_[slot].collider->slot_ = slot;
  }
  entries_.pop_back();
  std::erase(sweep_, slot);
  if (slot != last) std::replace(sweep_.begin(), sweep_.end(), last, slot);
  c.world_ = nullptr;
}

void PhysicsWorld::add(Rigidbody& b) {
  if (b.world_) return;
  b.world_ = this;
  b.slot_ = bodies_.size();
  bodies_.push_back(&b);
  ++bodyEpoch_;
}

void PhysicsWorld::remove(Rigidbody& b) {
  if (b.world_ != this) return;
  const std::size_t slot = b.slot_;
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = slot;
  bodies_.pop_back();
  b.world_ = nullptr;
  ++bodyEpoch_;
}

void PhysicsWorld::markDirty(const Collider& c) {
  if (c.world_ != this) return;
  entries_[c.slot_].dirty = true;
  shapeDirty_ = true;
}

bool PhysicsWorld::stillRegistered(const Collider* c, std::uint32_t regId) const {
  return c->world_ == this && entries_[c->slot_].regId == regId;
}

// ------------------------------------------------------------------ poses

void PhysicsWorld::refresh(Entry& e) {
  const Transform& t = *e.tf;
  if (!t.parent()) {
    // Most colliders sit on unmoving root objects: a compare is all they cost.
    const Pose now{t.localPosition(), t.localRotation(), t.localScale()};
    if (!e.dirty && e.root && std::memcmp(&now, &e.pose, sizeof(Pose)) == 0) return;
    e.root = true;
    e.pose = now;
  } else {
    e.root = false;
  }
  e.dirty = false;
  e.box = e.collider->worldBox();
  const Bounds b = e.box.bounds();
  // Widened so that touching boxes (within the tolerance) reach the exact test.
  const float pad = kTouchEpsilon * 2;
  const Vec3 ext = b.extents + Vec3{pad, pad, pad};
  e.lo = b.center - ext;
  e.hi = b.center + ext;
}

void PhysicsWorld::syncPoses() {
  // Reading every transform is most of a ray cast's cost; between moves (the
  // menus cast every frame) there is nothing to read.
  const std::uint64_t epoch = engine_->poseEpoch();
  if (epoch == syncedPoses_ && !shapeDirty_) return;
  for (Entry& e : entries_) refresh(e);
  syncedPoses_ = epoch;
  shapeDirty_ = false;
}

Rigidbody* PhysicsWorld::bodyOf(Entry& e) {
  const Transform* parent = e.collider->transform().parent();
  if (e.bodyEpoch != bodyEpoch_ || e.bodyParent != parent) {
    e.body = e.collider->attachedRigidbody();
    e.bodyEpoch = bodyEpoch_;
    e.bodyParent = parent;
  }
  return e.body;
}

// ------------------------------------------------------------------- step

void PhysicsWorld::physicsStep(float dt) {
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->integrate(dt, gravity_);
  syncPoses();
  findPairs();
  if (fresh_.empty()) return;
  // Callbacks may add or remove colliders (and so reuse fresh_): work on a copy.
  std::vector<NewPair> batch;
  batch.swap(fresh_);
  for (const NewPair& p : batch) deliver(p);
  if (fresh_.empty()) fresh_.swap(batch);  // keep the capacity
}

void PhysicsWorld::findPairs() {
  // Sort-and-sweep along z, the long axis of the road. Insertion sort: the
  // order barely changes between steps.
  for (std::size_t i = 1; i < sweep_.size(); ++i) {
    const std::uint32_t v = sweep_[i];
    const float key = entries_[v].lo.z;
    std::size_t j = i;
    while (j > 0 && entries_[sweep_[j - 1]].lo.z > key) {
      sweep_[j] = sweep_[j - 1];
      --j;
    }
    sweep_[j] = v;
  }
  current_.clear();
  fresh_.clear();
  const std::size_t n = sweep_.size();
  for (std::size_t k = 0; k < n; ++k) {
    Entry& a = entries_[sweep_[k]];
    for (std::size_t m = k + 1; m < n; ++m) {
      Entry& b = entries_[sweep_[m]];
      if (b.lo.z > a.hi.z) break;
      if (b.lo.x > a.hi.x || b.hi.x < a.lo.x || b.lo.y > a.hi.y || b.hi.y < a.lo.y) continue;
      Rigidbody* ba = bodyOf(a);
      Rigidbody* bb = bodyOf(b);
      // Without a body neither side can move into a contact; two colliders of
      // one body are parts of one thing.
      if ((!ba && !bb) || ba == bb) continue;
      if (!boxesOverlap(a.box, b.box)) continue;
      const std::uint64_t key = pairKey(a.regId, b.regId);
      current_.push_back(key);
      if (std::binary_search(touching_.begin(), touching_.end(), key)) continue;
      const bool aFirst = a.order < b.order;
      const Entry& x = aFirst ? a : b;
      const Entry& y = aFirst ? b : a;
      fresh_.push_back({x.collider, y.collider, x.regId, y.regId, (std::uint64_t{x.order} << 32) | y.order});
    }
  }
  std::sort(current_.begin(), current_.end());
  touching_.swap(current_);
  std::sort(fresh_.begin(), fresh_.end(), [](const NewPair& p, const NewPair& q) { return p.order < q.order; });
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::deliver(const NewPair& p) {
  // An earlier contact's callback may have disabled or removed one of them.
  if (!stillRegistered(p.a, p.regA) || !stillRegistered(p.b, p.regB)) return;
  Collider& a = *p.a;
  Collider& b = *p.b;
  const bool trigger = a.isTrigger() || b.isTrigger();
  Rigidbody* ra = a.attachedRigidbody();
  Rigidbody* rb = b.attachedRigidbody();
  const Entry& ea = entries_[a.slot_];
  const Entry& eb = entries_[b.slot_];
  const Vec3 lo{std::max(ea.lo.x, eb.lo.x), std::max(ea.lo.y, eb.lo.y), std::max(ea.lo.z, eb.lo.z)};
  const Vec3 hi{std::min(ea.hi.x, eb.hi.x), std::min(ea.hi.y, eb.hi.y), std::min(ea.hi.z, eb.hi.z)};
  const Vec3 contact = (lo + hi) * 0.5f;
  const Vec3 va = ra ? ra->velocity() : Vec3{};
  const Vec3 vb = rb ? rb->velocity() : Vec3{};

  // Both partners are told, even if the first one's callbacks disable the
  // second: a contact that began is reported whole.
  auto tell = [&](Collider& self, Rigidbody* selfBody, Collider& other, Rigidbody* otherBody, Vec3 relVel) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (selfBody && &selfBody->gameObject() != targets[0]) targets[1] = &selfBody->gameObject();
    for (GameObject* obj : targets) {
      if (!obj) continue;
      const std::size_t count = obj->components().size();  // not those added by the callbacks
      for (std::size_t i = 0; i < count && i < obj->components().size(); ++i) {
        Component& c = *obj->components()[i];
        if (!c.isActiveAndEnabled()) continue;
        const std::uint32_t mask = c.callbackMask();
        if (trigger) {
          if (mask & kCbTrigger) guardedCall(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
        } else if (mask & kCbCollision) {
          Collision col{&other, otherBody, relVel, contact};
          guardedCall(c, "onCollisionEnter", [&] { c.onCollisionEnter(col); });
        }
      }
    }
  };
  tell(a, ra, b, rb, vb - va);
  tell(b, rb, a, ra, va - vb);
}

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
  if (a.world_ != this || b.world_ != this) return false;
  const std::uint64_t key = pairKey(entries_[a.slot_].regId, entries_[b.slot_].regId);
  return std::binary_search(touching_.begin(), touching_.end(), key);
}

// --------------------------------------------------------------- queries

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& out, std::uint32_t layerMask) {
  const float len = direction.length();
  if (!(len > 1e-12f) || !(maxDistance >= 0)) return false;
  const Vec3 u = direction / len;
  syncPoses();
  const RaySlabs slabs(origin, u);
  const Entry* best = nullptr;
  float bestT = maxDistance;
  Vec3 bestNormal;
  for (const Entry& e : entries_) {
    if (!slabs.hits(e.lo, e.hi, bestT)) continue;
    const int layer = e.collider->gameObject().layer();
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    float t;
    Vec3 n;
    if (!rayEntersBox(e.box, origin, u, bestT, t, n)) continue;
    // Equal distances go to the earlier collider, so the answer does not depend on table order.
    if (best && (t > bestT || (t == bestT && e.order > best->order))) continue;
    best = &e;
    bestT = t;
    bestNormal = n;
  }
  if (!best) return false;
  out.collider = Ref<Collider>(best->collider);
  out.rigidbody = Ref<Rigidbody>(best->collider->attachedRigidbody());
  out.transform = Ref<Transform>(&best->collider->transform());
  out.distance = bestT;
  out.point = origin + u * bestT;
  out.normal = bestNormal;
  return true;
}

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& out, std::uint32_t layerMask) {
  return raycast(ray.origin, ray.direction, maxDistance, out, layerMask);
}

}  // namespace qv
