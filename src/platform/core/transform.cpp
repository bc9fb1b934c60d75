// Hierarchy maths of Transform.
#include "platform/core/transform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace qv {

// One counter serves all transforms, so two invalidations do not share a number; the first value
// handed out is 1.
std::uint64_t nextPoseVersion() noexcept {
  static std::uint64_t last = 0;
  return ++last;
}

// Worked out on first read and kept until invalidatePose clears the bits. parent_ is used
// untested, so a transform without a parent must not get here with the bit clear.
Vec3 Transform::worldPosition() const {
  if (!(cached_ & kHasPosition)) {
    worldPos_ = parent_->transformPoint(localPos_);
    cached_ |= kHasPosition;
    markRead();
  }
  return worldPos_;
}

Quat Transform::worldRotation() const {
  if (!(cached_ & kHasRotation)) {
    worldRot_ = parent_->rotation() * localRot_;
    cached_ |= kHasRotation;
    markRead();
  }
  return worldRot_;
}

// Scales combine without rotation, so the skew of a turned child under an unevenly scaled parent
// is not represented.
Vec3 Transform::worldScale() const {
  if (!(cached_ & kHasScale)) {
    worldScale_ = scaleEach(parent_->lossyScale(), localScale_);
    cached_ |= kHasScale;
    markRead();
  }
  return worldScale_;
}

void Transform::invalidatePose() noexcept {
  // This return skips the whole subtree, so fresh_ may stay set only while nothing below holds a
  // cached world value.
  if (fresh_) return;
  fresh_ = true;
  cached_ = 0;
  version_ = nextPoseVersion();
  if (watcher_) watcher_->poseMayHaveChanged(*this);
  for (Transform* c : children_) c->invalidatePose();
}

// Scale, then turn, then shift, then the same in each ancestor. Unrotated, with scale 2 and
// position x = 1, a point at x = 3 lands at 7.
Vec3 Transform::transformPoint(Vec3 p) const {
  Vec3 local = localRot_ * scaleEach(p, localScale_) + localPos_;
  return parent_ ? parent_->transformPoint(local) : local;
}

// Undoes transformPoint from the outermost ancestor inwards: 7 - 1 = 6, 6 / 2 = 3. An axis with
// zero scale has no inverse and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
  Vec3 inParent = parent_ ? parent_->inverseTransformPoint(p) : p;
  Vec3 r = localRot_.inverse() * (inParent - localPos_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

// Call after writing the local values. The engine is notified even when invalidatePose returns
// early.
void Transform::changed() noexcept {
  invalidatePose();
  Engine::notePoseChange();
}

void Transform::setPosition(Vec3 p) {
  localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  changed();
}

void Transform::setRotation(Quat q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRot_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
  changed();
}

// Without GCC's straight-line vectoriser, which made a (y, z) pair of `d` (x and
// y come in one register, z in another) by storing both and loading eight bytes
// across the two stores: such a load cannot be forwarded and waits for them, and a
// move cost twice its arithmetic. The scalar code gives the same results.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-slp-vectorize")))
#endif
void Transform::translate(Vec3 d, Space relativeTo) {
  // The step is added in world space, so scale does not stretch it, even for Space::Self.
  setPosition(position() + (relativeTo == Space::Self ? rotation() * d : d));
}

namespace {

// Wheels, coins and rocks turn by the same few angles every frame; the turn is
// worked out once per angle (keyed on the exact bits, so -0 and 0 stay apart).
Quat eulerTurn(Vec3 e) {
  struct Entry {
    std::array<std::uint32_t, 3> key;
    Quat q;
  };
  thread_local std::array<Entry, 8> kept{};
  thread_local std::size_t used = 0, next = 0;
  const std::array<std::uint32_t, 3> key{std::bit_cast<std::uint32_t>(e.x), std::bit_cast<std::uint32_t>(e.y),
                                         std::bit_cast<std::uint32_t>(e.z)};
  for (std::size_t i = 0; i < used; ++i)
    if (kept[i].key == key) return kept[i].q;
  Entry& slot = kept[next];
  next = (next + 1) % kept.size();
  // Grows with the first eight entries and then stays at 8: the eighth insert wraps next to 0, and
  // later inserts overwrite the oldest slot.
  used = std::max(used, next == 0 ? kept.size() : next);
  slot = {key, Quat::euler(e)};
  return slot.q;
}

}  // namespace

// Multiplying on the right turns about the object's own axes, on the left about the world's.
// Normalizing keeps rounding errors from building up over many small turns.
void Transform::rotate(Vec3 e, Space relativeTo) {
  Quat q = eulerTurn(e);
  if (relativeTo == Space::Self) {
    localRot_ = (localRot_ * q).normalized();
    changed();
  } else {
    setRotation((q * rotation()).normalized());
  }
}

// Local values stay as they are, so the world pose may jump; setParent restores it when asked to.
// The remaining siblings keep their order, which find() depends on.
void Transform::detachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  ++hierarchyVersion_;
  object_->refreshActivity();
  changed();
}

void Transform::setParent(Transform* p, bool keepWorld) {
  // Hanging a transform below its own descendant would close a loop, and root() and isChildOf()
  // would never end.
  if (p == parent_ || p == this || (p && p->isChildOf(*this))) return;
  // The world pose and activity must be read before detaching, while the old parent still counts.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool wasActive = object_->activeInHierarchy();
  detachFromParent();
  parent_ = p;
  ++hierarchyVersion_;
  if (p) p->children_.push_back(this);
  object_->refreshActivity();
  changed();
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    if (p) {
      Vec3 ps = p->lossyScale();
      // A zero parent scale falls back to the world value, not to 0 as in inverseTransformPoint.
      // World scale 6 under a parent of 2 gives 3; under 0 it stays 6.
      auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
      localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    } else {
      localScale_ = ws;
    }
    changed();
  }
  object_->hierarchyActivityChanged(wasActive);
}

// Descends one name per step and takes the first child that matches, without backtracking: if two
// children are called "A", "A/B" searches only the first. An empty path gives this transform, a
// missing name null.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace qv
