// Transform: position, rotation and scale of a scene object in a hierarchy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace qv {

class GameObject;

// A version number never handed out before (shared by all transforms, so that a
// cache keyed on one cannot be fooled by another transform's count).
std::uint64_t nextPoseVersion() noexcept;

enum class Space { Self, World };

class Transform;

// Told when a watched transform's world pose may have changed (its own or an
// ancestor's local values, or its parent) since the pose was last read, so that
// a reader need not compare every pose it keeps. Called from inside the change:
// it must not read or change poses.
class PoseWatcher {
 public:
  virtual void poseMayHaveChanged(Transform& t) noexcept = 0;

 protected:
  ~PoseWatcher() = default;
};

class Transform : public Object {
 public:
  explicit Transform(GameObject& owner) : object_(&owner), version_(nextPoseVersion()) {}

  [[nodiscard]] GameObject& gameObject() const { return *object_; }

  [[nodiscard]] Vec3 localPosition() const noexcept { return localPos_; }
  [[nodiscard]] Quat localRotation() const noexcept { return localRot_; }
  [[nodiscard]] Vec3 localScale() const noexcept { return localScale_; }
  void setLocalPosition(Vec3 p) noexcept {
    localPos_ = p;
    changed();
  }
  void setLocalRotation(Quat q) noexcept {
    localRot_ = q;
    changed();
  }
  void setLocalScale(Vec3 s) noexcept {
    localScale_ = s;
    changed();
  }
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }
  [[nodiscard]] Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }

  // A root's world pose is its local one; a child's is worked out once and kept.
  [[nodiscard]] Vec3 position() const { return parent_ ? worldPosition() : localPos_; }
  [[nodiscard]] Quat rotation() const { return parent_ ? worldRotation() : localRot_; }
  [[nodiscard]] Vec3 lossyScale() const { return parent_ ? worldScale() : localScale_; }
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  [[nodiscard]] Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

  void translate(Vec3 d, Space relativeTo = Space::Self);
  void rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);

  // Maps a point or direction of this transform's own space to world space and back.
  [[nodiscard]] Vec3 transformPoint(Vec3 p) const;
  [[nodiscard]] Vec3 inverseTransformPoint(Vec3 p) const;
  [[nodiscard]] Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

  [[nodiscard]] Transform* parent() const noexcept { return parent_; }
  // Keeps the world position and rotation unless told otherwise.
  void setParent(Transform* parent, bool keepWorld = true);
  [[nodiscard]] const std::vector<Transform*>& children() const noexcept { return children_; }
  [[nodiscard]] std::size_t childCount() const noexcept { return children_.size(); }
  [[nodiscard]] Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A child by name, or by a path of names separated by '/' ("videoBg/okBtn/Label").
  [[nodiscard]] Transform* find(std::string_view path) const;
  [[nodiscard]] Transform& root();
  [[nodiscard]] bool isChildOf(const Transform& other) const;
  // Changes whenever this transform's world pose may have changed (its own or an
  // ancestor's local values, or its parent), so that a reader can keep what it
  // derived from the pose until then. Never 0.
  [[nodiscard]] std::uint64_t poseVersion() const noexcept {
    markRead();
    return version_;
  }
  // One watcher per transform; `tag` is the watcher's own (it is not copied
  // with the object). The watcher hears of a change only after it has read the
  // pose (poseVersion) since the change before.
  void setPoseWatcher(PoseWatcher* w, std::uint32_t tag = 0) noexcept {
    watcher_ = w;
    watchTag_ = tag;
  }
  [[nodiscard]] PoseWatcher* poseWatcher() const noexcept { return watcher_; }
  [[nodiscard]] std::uint32_t watchTag() const noexcept { return watchTag_; }
  // Changes whenever any transform gains, loses or changes its parent, so that
  // what was looked up along a chain of parents can be kept until then.
  [[nodiscard]] static std::uint64_t hierarchyVersion() noexcept { return hierarchyVersion_; }
  // Asks the memory for what a move or a read of the local pose needs (one cache
  // line), ahead of its use: a pass over many objects otherwise waits for each.
  void prefetchPose() const noexcept { __builtin_prefetch(&parent_); }

 private:
  friend class GameObject;
  friend class Engine;
  void detachFromParent();
  [[nodiscard]] Vec3 worldPosition() const;
  [[nodiscard]] Quat worldRotation() const;
  [[nodiscard]] Vec3 worldScale() const;
  // Counts the change on the engine, so that queries can tell nothing moved.
  void changed() noexcept;
  // Drops the cached world pose of this transform and everything under it.
  void invalidatePose() noexcept;
  // A read of the cache: this one and its ancestors are no longer fresh, so the
  // next change must walk down to them again.
  void markRead() const noexcept {
    for (const Transform* t = this; t && t->fresh_; t = t->parent_) t->fresh_ = false;
  }
  static inline std::uint64_t hierarchyVersion_ = 1;
  GameObject* object_;
  // From parent_ to fresh_: what a move or a read of a root's pose touches, on
  // one cache line of its own (see prefetchPose).
  alignas(64) Transform* parent_ = nullptr;
  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_{1, 1, 1};
  // The world pose is read far more often than it changes (the visibility pass
  // and physics read every object every frame), so each part is kept once worked
  // out, by the same formula as before. `fresh_`: nothing has read the cache since
  // it was dropped; then all below this one have been dropped too.
  enum : std::uint8_t { kHasPosition = 1, kHasRotation = 2, kHasScale = 4 };
  mutable std::uint8_t cached_ = 0;
  mutable bool fresh_ = true;
  std::vector<Transform*> children_;
  std::uint32_t watchTag_ = 0;
  std::uint64_t version_;
  PoseWatcher* watcher_ = nullptr;
  mutable Vec3 worldPos_{};
  mutable Quat worldRot_{};
  mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace qv
