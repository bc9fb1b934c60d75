// Component: the unit of game behaviour attached to a scene object.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ops.h"
#include "platform/core/ref.h"

namespace qv {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;

// Maps objects of a template to their copies while an instantiation re-points
// component fields (see Component::remapRefs).
class CloneMap {
 public:
  void add(const Object* from, Object* to) { pairs_.push_back({from, to}); }
  void clear() noexcept { pairs_.clear(); }
  template <class T>
  void operator()(Ref<T>& r) const {
    T* p = r.get();
    if (!p) return;
    for (auto& [from, to] : pairs_)
      if (from == static_cast<const Object*>(p)) {
        r = Ref<T>(static_cast<T*>(to));
        return;
      }
  }

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

// Which callbacks a class overrides; the frame loop skips the rest.
enum CallbackBits : std::uint32_t {
  kCbFixedUpdate = 1u << 0,
  kCbUpdate = 1u << 1,
  kCbLateUpdate = 1u << 2,
  kCbGui = 1u << 3,
  kCbInvisible = 1u << 4,
  kCbTrigger = 1u << 5,
  kCbCollision = 1u << 6,
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // Lifecycle callbacks, in the words of the engine contract.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onCollisionEnter(Collision&) {}
  virtual void onBecameInvisible() {}
  virtual void onGUI() {}
  virtual void onDestroy() {}

  // A deep copy for instantiation; Behaviour<T> provides it.
  [[nodiscard]] virtual std::unique_ptr<Component> clone() const = 0;
  // Re-points references into the copied hierarchy after a clone. Override in a
  // component whose fields refer to objects inside its own template.
  virtual void remapRefs(const CloneMap&) {}
  [[nodiscard]] virtual const OpTable& ops() const;
  [[nodiscard]] virtual std::uint32_t callbackMask() const { return 0; }
  [[nodiscard]] virtual std::string_view typeName() const { return "Component"; }

  [[nodiscard]] GameObject& gameObject() const { return *object_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool on);
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool hasStarted() const noexcept { return started_; }

  // Named operations through the engine's timer (scaled time).
  void invoke(std::string_view op, float delay);
  void invokeRepeating(std::string_view op, float delay, float period);
  void cancelInvoke();
  void cancelInvoke(std::string_view op);
  [[nodiscard]] bool isInvoking(std::string_view op) const;
  RoutineHandle startRoutine(Routine routine);
  void stopAllRoutines();

 private:
  friend class GameObject;
  friend class Engine;
  friend class NamedCalls;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // onEnable ran and onDisable has not
  bool removing_ = false;
  std::uint8_t listed_ = 0;  // the per-callback dispatch lists it is on (Engine)
  std::size_t engineIndex_ = 0;
  std::uint64_t seq_ = 0;  // registration order, which the dispatch lists keep
};

void logCallbackFailure(const Component& c, const char* what, const char* error);

// Runs one callback of c: a failing callback ends that step only, and the frame goes on.
template <class F>
void guarded(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logCallbackFailure(c, what, e.what());
  }
}

namespace detail {
template <class T>
concept HasDeclareOps = requires(OpBuilder<T>& b) { T::declareOps(b); };
}

// CRTP base that every concrete component derives from: copying, the named
// operation table and the callback mask come from the class itself.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  [[nodiscard]] std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  [[nodiscard]] const OpTable& ops() const override { return opTable(); }
  // The class's own operations, then those of the component class it derives from
  // (an operation of the same name in the derived class wins).
  static const OpTable& opTable() {
    static const OpTable table = [] {
      OpTable t;
      if constexpr (detail::HasDeclareOps<Derived>) {
        OpBuilder<Derived> b(t);
        Derived::declareOps(b);
      }
      if constexpr (requires { Base::opTable(); }) t.inherit(Base::opTable());
      return t;
    }();
    return table;
  }
  [[nodiscard]] std::uint32_t callbackMask() const override {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::fixedUpdate), decltype(&Component::fixedUpdate)>) m |= kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&Derived::update), decltype(&Component::update)>) m |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&Derived::lateUpdate), decltype(&Component::lateUpdate)>) m |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&Derived::onGUI), decltype(&Component::onGUI)>) m |= kCbGui;
    if constexpr (!std::is_same_v<decltype(&Derived::onBecameInvisible), decltype(&Component::onBecameInvisible)>) m |= kCbInvisible;
    if constexpr (!std::is_same_v<decltype(&Derived::onTriggerEnter), decltype(&Component::onTriggerEnter)>) m |= kCbTrigger;
    if constexpr (!std::is_same_v<decltype(&Derived::onCollisionEnter), decltype(&Component::onCollisionEnter)>) m |= kCbCollision;
    return m | Base::callbackMask();
  }
};

}  // namespace qv
