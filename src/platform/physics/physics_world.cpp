// Physics step, contact bookkeeping and ray casts.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cstring>

#include "platform/core/engine.h"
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

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {
  // Room for a crowded road's contacts from the start, so that a step does not
  // allocate the first time more things touch than ever before.
  constexpr std::size_t kPairs = 256;
  touching_.reserve(kPairs);
  current_.reserve(kPairs);
  fresh_.reserve(kPairs);
  moved_.reserve(kPairs);
}

PhysicsWorld::~PhysicsWorld() {
  for (Entry& e : entries_) {
    e.collider->world_ = nullptr;
    e.tf->setPoseWatcher(nullptr);
  }
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

// ------------------------------------------------------------ registration

void PhysicsWorld::add(Collider& c) {
  if (c.world_) return;
  if (!c.order_) c.order_ = nextOrder_++;
  const auto slot = static_cast<std::uint32_t>(entries_.size());
  Entry e;
  e.collider = &c;
  e.tf = &c.transform();
  e.order = c.order_;
  e.regId = nextRegId_++;
  // Colliders on one transform are chained from it, so that a move finds them all.
  e.nextOnTf = e.tf->poseWatcher() == this ? e.tf->watchTag() : kNone;
  e.tf->setPoseWatcher(this, slot);
  c.world_ = this;
  c.slot_ = slot;
  entries_.push_back(e);
  // None of these holds more than one element a collider, so none needs to
  // grow in a frame that adds no collider.
  if (const std::size_t room = entries_.capacity(); moving_.capacity() < room) {
    moving_.reserve(room);
    fixed_.reserve(room);
    refiled_.reserve(room);
    merged_.reserve(room);
    loose_.reserve(room);
    moved_.reserve(room);
  }
  refresh(entries_.back());
  join(slot, kindFor(entries_.back()));
}

void PhysicsWorld::remove(Collider& c) {
  if (c.world_ != this) return;
  const std::uint32_t slot = c.slot_;
  const std::uint32_t reg = entries_[slot].regId;
  // Its pairs are forgotten: enabled again, it reports afresh.
  std::erase_if(touching_, [reg](std::uint64_t k) {
    return static_cast<std::uint32_t>(k >> 32) == reg || static_cast<std::uint32_t>(k) == reg;
  });
  leave(slot);
  if (entries_[slot].queued) std::erase(moved_, &c);
  unlink(slot);
  const auto last = static_cast<std::uint32_t>(entries_.size() - 1);
  if (slot != last) {
    entries_[slot] = entries_[last];
    relink(last, slot);
  }
  entries_.pop_back();
  c.world_ = nullptr;
}

// Takes the entry out of its transform's chain; the last one leaves the transform unwatched.
void PhysicsWorld::unlink(std::uint32_t slot) {
  Entry& e = entries_[slot];
  if (e.tf->watchTag() == slot) {
    if (e.nextOnTf == kNone)
      e.tf->setPoseWatcher(nullptr);
    else
      e.tf->setPoseWatcher(this, e.nextOnTf);
    return;
  }
  for (std::uint32_t k = e.tf->watchTag(); k != kNone; k = entries_[k].nextOnTf)
    if (entries_[k].nextOnTf == slot) {
      entries_[k].nextOnTf = e.nextOnTf;
      return;
    }
}

// The entry that was at `from` is now at `to`: everything that named its slot follows.
void PhysicsWorld::relink(std::uint32_t from, std::uint32_t to) {
  Entry& e = entries_[to];
  e.collider->slot_ = to;
  if (e.tf->watchTag() == from) {
    e.tf->setPoseWatcher(this, to);
  } else {
    for (std::uint32_t k = e.tf->watchTag(); k != kNone; k = entries_[k].nextOnTf)
      if (entries_[k].nextOnTf == from) {
        entries_[k].nextOnTf = to;
        break;
      }
  }
  switch (e.kind) {
    case Kind::Moving:
      std::replace(moving_.begin(), moving_.end(), from, to);
      break;
    case Kind::Filed:
      fixed_[e.at].slot = to;
      break;
    case Kind::Pending:
    case Kind::Long:
      loose_[e.at] = to;
      break;
    case Kind::None:
      break;
  }
}

void PhysicsWorld::add(Rigidbody& b) {
  if (b.world_) return;
  b.world_ = this;
  b.slot_ = bodies_.size();
  bodies_.push_back(&b);
  bodiesChangedUnder(b.transform());
}

void PhysicsWorld::remove(Rigidbody& b) {
  if (b.world_ != this) return;
  const std::size_t slot = b.slot_;
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = slot;
  bodies_.pop_back();
  b.world_ = nullptr;
  bodiesChangedUnder(b.transform());
}

// A body on this object came or went: the colliders here and below may now
// belong to another body, or to none.
void PhysicsWorld::bodiesChangedUnder(Transform& t) {
  if (t.poseWatcher() == this)
    for (std::uint32_t k = t.watchTag(); k != kNone; k = entries_[k].nextOnTf) {
      entries_[k].bodyStale = true;
      queue(entries_[k]);
    }
  for (Transform* c : t.children()) bodiesChangedUnder(*c);
}

void PhysicsWorld::markDirty(const Collider& c) {
  if (c.world_ != this) return;
  queue(entries_[c.slot_]);
}

void PhysicsWorld::poseMayHaveChanged(Transform& t) noexcept {
  for (std::uint32_t k = t.watchTag(); k != kNone; k = entries_[k].nextOnTf) queue(entries_[k]);
}

void PhysicsWorld::queue(Entry& e) noexcept {
  if (e.queued) return;
  e.queued = true;
  moved_.push_back(e.collider);
}

bool PhysicsWorld::stillRegistered(const Collider* c, std::uint32_t regId) const {
  return c->world_ == this && entries_[c->slot_].regId == regId;
}

// ------------------------------------------------------------------ poses

void PhysicsWorld::refresh(Entry& e) {
  // The read is what makes the transform report its next change.
  (void)e.tf->poseVersion();
  const OrientedBox box = e.collider->worldBox();
  // A box that only moved reaches as far from its centre as before (a new
  // entry's box and reach are the empty box's and agree too).
  const bool turned = std::memcmp(box.axis, e.box.axis, sizeof box.axis) != 0 ||
                      std::memcmp(&box.halfExtents, &e.box.halfExtents, sizeof box.halfExtents) != 0;
  e.box = box;
  if (turned) e.reach = box.bounds().extents;
  // Widened so that touching boxes (within the tolerance) reach the exact test.
  const float pad = kTouchEpsilon * 2;
  const Vec3 ext = e.reach + Vec3{pad, pad, pad};
  e.lo = box.center - ext;
  e.hi = box.center + ext;
}

Rigidbody* PhysicsWorld::bodyOf(Entry& e) {
  // A re-parenting anywhere moves what it re-parents, so everything it can
  // concern comes by here.
  const std::uint64_t hierarchy = Transform::hierarchyVersion();
  if (e.bodyStale || e.bodyLookup != hierarchy) {
    e.body = e.collider->attachedRigidbody();
    e.bodyStale = false;
    e.bodyLookup = hierarchy;
  }
  return e.body;
}

namespace {
// Fixed colliders longer than this along z (the road blocks' triggers) are not
// filed: each would widen every search window by its length.
constexpr float kLongestToFile = 64;
// A filed collider that moves past more neighbours than this is filed afresh
// instead of being carried there one place at a time.
constexpr std::size_t kShortMove = 8;
}  // namespace

PhysicsWorld::Kind PhysicsWorld::kindFor(Entry& e) {
  if (bodyOf(e)) return Kind::Moving;
  // Also false for a bound that is not a finite number, which could not be sorted.
  const float length = e.hi.z - e.lo.z;
  return length <= kLongestToFile ? Kind::Filed : Kind::Long;
}

// Filed ones wait in loose_ until the next refiling.
void PhysicsWorld::join(std::uint32_t slot, Kind kind) {
  Entry& e = entries_[slot];
  switch (kind) {
    case Kind::Moving:
      e.kind = Kind::Moving;
      moving_.push_back(slot);
      return;
    case Kind::Filed:
    case Kind::Pending:
      e.kind = Kind::Pending;
      ++pending_;
      break;
    case Kind::Long:
      e.kind = Kind::Long;
      break;
    case Kind::None:
      return;
  }
  e.at = static_cast<std::uint32_t>(loose_.size());
  loose_.push_back(slot);
}

void PhysicsWorld::leave(std::uint32_t slot) {
  Entry& e = entries_[slot];
  switch (e.kind) {
    case Kind::Moving:
      std::erase(moving_, slot);
      break;
    case Kind::Filed:
      fixed_[e.at].slot = kNone;
      ++left_;
      break;
    case Kind::Pending:
    case Kind::Long: {
      if (e.kind == Kind::Pending) --pending_;
      const std::uint32_t back = loose_.back();
      loose_[e.at] = back;
      entries_[back].at = e.at;
      loose_.pop_back();
      break;
    }
    case Kind::None:
      break;
  }
  e.kind = Kind::None;
  e.at = kNone;
}

// A filed collider's bounds changed: it keeps its place or moves a few places;
// one that goes far is filed afresh at the next refiling.
void PhysicsWorld::refile(std::uint32_t slot, Vec3 oldLo, Vec3 oldHi) {
  Entry& e = entries_[slot];
  const std::size_t i = e.at;
  const float z = e.lo.z;
  auto lessThan = [](const Fixed& f, float v) { return f.lo.z < v; };
  auto greaterThan = [](float v, const Fixed& f) { return v < f.lo.z; };
  const auto first = fixed_.begin();
  const auto here = first + static_cast<std::ptrdiff_t>(i);
  std::size_t to = i;
  if (z > oldLo.z)
    to = static_cast<std::size_t>(std::lower_bound(here + 1, fixed_.end(), z, lessThan) - first) - 1;
  else if (z < oldLo.z)
    to = static_cast<std::size_t>(std::upper_bound(first, here, z, greaterThan) - first);
  if ((to > i ? to - i : i - to) > kShortMove) {
    // Its old bounds stay where it was, keeping the order, until the refiling.
    fixed_[i] = {oldLo, oldHi, kNone};
    ++left_;
    e.kind = Kind::None;
    join(slot, Kind::Pending);
    return;
  }
  if (to > i)
    std::rotate(here, here + 1, first + static_cast<std::ptrdiff_t>(to) + 1);
  else if (to < i)
    std::rotate(first + static_cast<std::ptrdiff_t>(to), here, here + 1);
  fixed_[to] = {e.lo, e.hi, slot};
  for (std::size_t k = std::min(i, to); k <= std::max(i, to); ++k)
    if (fixed_[k].slot != kNone) entries_[fixed_[k].slot].at = static_cast<std::uint32_t>(k);
  longestFiled_ = std::max(longestFiled_, e.hi.z - e.lo.z);
}

// Merges the waiting colliders into fixed_ and drops the places left behind.
void PhysicsWorld::refileAll() {
  const auto lowerZ = [](const Fixed& a, const Fixed& b) { return a.lo.z < b.lo.z; };
  refiled_.clear();
  std::size_t keep = 0;
  for (const std::uint32_t slot : loose_) {
    Entry& e = entries_[slot];
    if (e.kind == Kind::Pending) {
      refiled_.push_back({e.lo, e.hi, slot});
    } else {
      e.at = static_cast<std::uint32_t>(keep);
      loose_[keep++] = slot;
    }
  }
  loose_.resize(keep);
  std::sort(refiled_.begin(), refiled_.end(), lowerZ);
  std::erase_if(fixed_, [](const Fixed& f) { return f.slot == kNone; });
  merged_.resize(fixed_.size() + refiled_.size());
  std::merge(fixed_.begin(), fixed_.end(), refiled_.begin(), refiled_.end(), merged_.begin(), lowerZ);
  fixed_.swap(merged_);
  longestFiled_ = 0;
  for (std::size_t k = 0; k < fixed_.size(); ++k) {
    Entry& e = entries_[fixed_[k].slot];
    e.kind = Kind::Filed;
    e.at = static_cast<std::uint32_t>(k);
    longestFiled_ = std::max(longestFiled_, e.hi.z - e.lo.z);
  }
  pending_ = 0;
  left_ = 0;
}

void PhysicsWorld::syncPoses() {
  // Only what moved (or changed shape, or gained or lost a body) is read again;
  // a collider may be added here by nothing but a change, so an index walk.
  for (std::size_t i = 0; i < moved_.size(); ++i) {
    const std::uint32_t slot = moved_[i]->slot_;
    Entry& e = entries_[slot];
    e.queued = false;
    const Vec3 lo = e.lo, hi = e.hi;
    refresh(e);
    Kind want = kindFor(e);
    if (want == Kind::Filed && e.kind == Kind::Pending) continue;
    if (want == e.kind) {
      if (want == Kind::Filed && (lo != e.lo || hi != e.hi)) refile(slot, lo, hi);
      continue;
    }
    leave(slot);
    join(slot, want);
  }
  moved_.clear();
  // Waiting ones are searched one by one, so a few may wait; many are merged
  // in one pass. Places left behind cost a skip each.
  constexpr std::size_t kMostWaiting = 16;
  if (pending_ > std::min(kMostWaiting, fixed_.size() / 64) || left_ > fixed_.size() / 4 + kMostWaiting) refileAll();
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

namespace {
bool apartAcross(Vec3 alo, Vec3 ahi, Vec3 blo, Vec3 bhi) {
  return blo.x > ahi.x || bhi.x < alo.x || blo.y > ahi.y || bhi.y < alo.y;
}
}  // namespace

// A pair whose bounds meet: the exact test, with the box of lower z bound first.
void PhysicsWorld::consider(const Entry& a, const Entry& b) {
  if (!boxesOverlap(a.box, b.box)) return;
  const std::uint64_t key = pairKey(a.regId, b.regId);
  current_.push_back(key);
  if (std::binary_search(touching_.begin(), touching_.end(), key)) return;
  const bool aFirst = a.order < b.order;
  const Entry& x = aFirst ? a : b;
  const Entry& y = aFirst ? b : a;
  fresh_.push_back({x.collider, y.collider, x.regId, y.regId, (std::uint64_t{x.order} << 32) | y.order});
}

void PhysicsWorld::findPairs() {
  // Colliders with a body, sorted along z (the long axis of the road) and swept
  // against one another. Insertion sort: the order barely changes between steps.
  for (std::size_t i = 1; i < moving_.size(); ++i) {
    const std::uint32_t v = moving_[i];
    const float key = entries_[v].lo.z;
    std::size_t j = i;
    while (j > 0 && entries_[moving_[j - 1]].lo.z > key) {
      moving_[j] = moving_[j - 1];
      --j;
    }
    moving_[j] = v;
  }
  current_.clear();
  fresh_.clear();
  const auto lessThan = [](const Fixed& f, float v) { return f.lo.z < v; };
  const std::size_t n = moving_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Entry& a = entries_[moving_[k]];
    for (std::size_t m = k + 1; m < n; ++m) {
      const Entry& b = entries_[moving_[m]];
      if (b.lo.z > a.hi.z) break;
      // Two colliders of one body are parts of one thing.
      if (apartAcross(a.lo, a.hi, b.lo, b.hi) || a.body == b.body) continue;
      consider(a, b);
    }
    // Then the fixed ones whose z bounds can reach it: filed ones start no
    // further back than the longest of them.
    auto it = std::lower_bound(fixed_.begin(), fixed_.end(), a.lo.z - longestFiled_, lessThan);
    for (; it != fixed_.end() && it->lo.z <= a.hi.z; ++it) {
      if (it->slot == kNone || it->hi.z < a.lo.z || apartAcross(a.lo, a.hi, it->lo, it->hi)) continue;
      const Entry& b = entries_[it->slot];
      if (b.lo.z < a.lo.z)
        consider(b, a);
      else
        consider(a, b);
    }
    for (const std::uint32_t slot : loose_) {
      const Entry& b = entries_[slot];
      if (b.lo.z > a.hi.z || b.hi.z < a.lo.z || apartAcross(a.lo, a.hi, b.lo, b.hi)) continue;
      if (b.lo.z < a.lo.z)
        consider(b, a);
      else
        consider(a, b);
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
  // Bodies as they are now: an earlier callback may have added or removed one,
  // which marks the lookups of the colliders below it stale.
  Entry& ea = entries_[a.slot_];
  Entry& eb = entries_[b.slot_];
  Rigidbody* ra = bodyOf(ea);
  Rigidbody* rb = bodyOf(eb);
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
          if (mask & kCbTrigger) guarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
        } else if (mask & kCbCollision) {
          Collision col{&other, otherBody, relVel, contact};
          guarded(c, "onCollisionEnter", [&] { c.onCollisionEnter(col); });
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
