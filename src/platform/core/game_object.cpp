// GameObject activity and component attachment.
#include "platform/core/game_object.h"

#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qv {

// Keeps an object's activity flags in step with the hierarchy and runs the component callbacks
// that follow from them. A change of activity goes through setActive(), which recomputes the
// cached flags for the whole subtree before notifying components, so callbacks already read the
// new state. Components enter through attach(), and setEnabled() handles the switch of a single
// one. These paths share awoken_ and enableNotified_, which keep awake to one run and pair each
// onDisable with an earlier onEnable.
GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children outlive this object as roots: parent_ is cleared before refreshActivity(), which
  // would otherwise read the flag of the dying parent. Only flags change here; no enable or
  // disable callback runs.
  transform_.detachFromParent();
  for (Transform* c : transform_.children_) {
    c->parent_ = nullptr;
    ++Transform::hierarchyVersion_;
    c->invalidatePose();
    c->gameObject().refreshActivity();
  }
}

void GameObject::setName(std::string n) {
  // The index needs the old name as well, and name_ already holds the new one when rename() is
  // called.
  const std::string old = std::exchange(name_, std::move(n));
  namingVersion_ = nextPoseVersion();
  engine_->names_.rename(*this, old);
}

void GameObject::setTag(std::string t) {
  tag_ = std::move(t);
  namingVersion_ = nextPoseVersion();
  engine_->names_.retagged();
}

void GameObject::refreshActivity() noexcept {
  engine_->activityChanged();
  const Transform* p = transform_.parent();
  // Reads the parent's cached flag, so a parent must be settled before its children; hence the
  // recursion runs downwards.
  activeInHierarchy_ = active_ && (!p || p->gameObject().activeInHierarchy_);
  for (Transform* c : transform_.children_) c->gameObject().refreshActivity();
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component& comp = *c;
  comp.object_ = this;
  componentCallbacks_ |= comp.callbackMask();
  // Stored before awake runs, so awake can already find the component through getComponent().
  components_.push_back(std::move(c));
  // Added to an object on its way out: it goes with the object, untold.
  if (template_ || !isLive()) return;
  engine_->registerComponent(comp);
  if (activeInHierarchy()) {
    guarded(comp, "awake", [&] {
      comp.awoken_ = true;
      comp.awake();
    });
    // Checked afresh because awake may have changed everything: if it disabled and re-enabled the
    // component, setEnabled() has already sent onEnable and set enableNotified_.
    if (comp.enabled_ && !comp.removing_ && !comp.enableNotified_ && activeInHierarchy()) {
      comp.enableNotified_ = true;
      guarded(comp, "onEnable", [&] { comp.onEnable(); });
    }
  }
}

void GameObject::setActive(bool on) {
  if (active_ == on) return;
  // Taken before the change. Under an inactive parent it is false both before and after, so no
  // callback follows.
  bool was = activeInHierarchy();
  active_ = on;
  refreshActivity();
  hierarchyActivityChanged(was);
}

void GameObject::notifyActivity(bool nowActive) {
  // Index loop: a callback may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.removing_) continue;
    if (nowActive) {
      if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
      }
      // The awake above may have deactivated the object or disabled the component.
      if (c.enabled_ && !c.enableNotified_ && activeInHierarchy()) {
        c.enableNotified_ = true;
        guarded(c, "onEnable", [&] { c.onEnable(); });
      }
    } else {
      if (c.enableNotified_) {
        c.enableNotified_ = false;
        guarded(c, "onDisable", [&] { c.onDisable(); });
      }
      // Deactivating the object stops its components' routines, whereas setEnabled(false) leaves
      // them running.
      engine_->routines().stopOwnedBy(c);
    }
    if (c.started_ && !c.removing_) engine_->relist(c);
  }
}

void GameObject::hierarchyActivityChanged(bool wasActive) {
  if (template_ || !live_ || removing_) return;
  struct Walker {
    static void apply(GameObject& g, bool before, bool after) {
      if (before != after) g.notifyActivity(after);
      for (std::size_t i = 0; i < g.transform_.children_.size(); ++i) {
        GameObject& c = g.transform_.children_[i]->gameObject();
        // A child's own flag masks the change: with the parent going from true to false and
        // active_ false, both values are false, so that child's subtree hears nothing.
        apply(c, before && c.active_, after && c.active_);
      }
    }
  };
  Walker::apply(*this, wasActive, activeInHierarchy());
}

// ---- Component members that need the engine

const OpTable& Component::ops() const {
  static const OpTable empty;
  return empty;
}

Transform& Component::transform() const { return object_->transform(); }

void logCallbackFailure(const Component& c, const char* what, const char* error) {
  logError(std::string(what) + " of a component on '" + c.gameObject().name() + "' failed: " + error);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !removing_ && object_ && object_->isLive() && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_) object_->engine().activityChanged();
  // Here only the flag is stored; attach() or notifyActivity() reads it once the object is active.
  if (!object_ || !object_->isLive() || !object_->activeInHierarchy()) return;
  Engine& e = object_->engine();
  // Done before the callbacks, since Engine::forEachWith() asserts that whatever it visits is
  // enabled.
  if (started_ && !removing_) e.relist(*this);
  if (on && !enableNotified_) {
    enableNotified_ = true;
    guarded(*this, "onEnable", [&] { onEnable(); });
  } else if (!on && enableNotified_) {
    enableNotified_ = false;
    guarded(*this, "onDisable", [&] { onDisable(); });
  }
}

void Component::invoke(std::string_view op, float delay) { object_->engine().namedCalls().invoke(*this, op, delay); }
void Component::invokeRepeating(std::string_view op, float delay, float period) {
  object_->engine().namedCalls().invoke(*this, op, delay, period);
}
void Component::cancelInvoke() { object_->engine().namedCalls().cancelInvoke(*this); }
void Component::cancelInvoke(std::string_view op) { object_->engine().namedCalls().cancelInvoke(*this, op); }
bool Component::isInvoking(std::string_view op) const { return object_->engine().namedCalls().isInvoking(*this, op); }
RoutineHandle Component::startRoutine(Routine r) { return object_->engine().routines().start(*this, std::move(r)); }
void Component::stopAllRoutines() { object_->engine().routines().stopOwnedBy(*this); }

}  // namespace qv
