// GameObject: a named, tagged scene object with a transform and components.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace qv {

class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  void setName(std::string n);
  [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
  void setTag(std::string t);
  // Changes whenever the name or tag does, and no two objects share one, so
  // that a reader can keep what it worked out from them (the versions come
  // from the same never-repeating count as poses).
  [[nodiscard]] std::uint64_t namingVersion() const noexcept { return namingVersion_; }
  [[nodiscard]] bool compareTag(std::string_view t) const { return tag_ == t; }
  [[nodiscard]] int layer() const noexcept { return layer_; }
  void setLayer(int l) noexcept { layer_ = l; }

  [[nodiscard]] Transform& transform() noexcept { return transform_; }
  [[nodiscard]] const Transform& transform() const noexcept { return transform_; }
  [[nodiscard]] Engine& engine() const noexcept { return *engine_; }

  [[nodiscard]] bool activeSelf() const noexcept { return active_; }
  // Kept up to date on every change of activity or parent: it is asked for
  // far more often than either changes.
  [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
  void setActive(bool on);
  // A template is a blueprint for instantiate(): it never receives callbacks.
  [[nodiscard]] bool isTemplate() const noexcept { return template_; }
  [[nodiscard]] bool isLive() const noexcept { return live_ && !removing_; }
  [[nodiscard]] bool surviveLoads() const noexcept { return dontDestroy_; }

  template <class T, class... A>
  T& addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  [[nodiscard]] T* getComponent() const {
    for (auto& c : components_)
      if (!c->removing_)
        if (auto* p = as<T>(c.get())) return p;
    return nullptr;
  }
  // The first component of type T (not on its way out) for which pred holds;
  // getComponents without the list, for a caller that asks every frame.
  template <class T, class Pred>
  [[nodiscard]] T* findComponent(Pred&& pred) const {
    for (auto& c : components_)
      if (!c->removing_)
        if (auto* p = as<T>(c.get()); p && pred(*p)) return p;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->removing_)
        if (auto* p = as<T>(c.get())) out.push_back(p);
    return out;
  }
  // Depth-first in hierarchy order, this object first. Inactive children are
  // searched only when asked.
  template <class T>
  [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    walk([&](GameObject& g) {
      if (found || (!includeInactive && !g.activeInHierarchy())) return;
      found = g.getComponent<T>();
    });
    return found;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    walk([&](GameObject& g) {
      if (!includeInactive && !g.activeInHierarchy()) return;
      for (T* p : g.getComponents<T>()) out.push_back(p);
    });
    return out;
  }
  template <class T>
  [[nodiscard]] T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* p = t->gameObject().getComponent<T>()) return p;
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept { return components_; }
  // The callback bits of every component ever attached (a removed one's stay),
  // so a system can pass over objects that cannot want its callback.
  [[nodiscard]] std::uint32_t componentCallbacks() const noexcept { return componentCallbacks_; }

  // Visits this object and its descendants in hierarchy order.
  template <class F>
  void walk(F&& f) const {
    f(const_cast<GameObject&>(*this));
    for (Transform* c : transform_.children()) c->gameObject().walk(f);
  }

 private:
  // Type tests are most of what getComponent costs, and a dynamic_cast (or a
  // type_info compare that falls back to comparing names) is slow; the answer
  // for one dynamic type is always the same, so it is kept per asked-for type:
  // a hit costs a few compares. Nothing here uses virtual inheritance, so the
  // pointer adjustment is the same for every object of one dynamic type.
  template <class T>
  static T* as(Component* c) {
    struct Seen {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
      bool is = false;
    };
    thread_local std::array<Seen, 16> seen{};
    thread_local std::size_t next = 0;
    const std::type_info* type = &typeid(*c);
    for (const Seen& s : seen) {
      if (s.type == type) return s.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
      if (!s.type) break;
    }
    T* p = dynamic_cast<T*>(c);
    seen[next] = {type, p ? reinterpret_cast<char*>(p) - reinterpret_cast<char*>(c) : 0, p != nullptr};
    next = (next + 1) % seen.size();
    return p;
  }

  friend class Engine;
  friend class Component;
  friend class Transform;
  friend class NameIndex;
  void attach(std::unique_ptr<Component> c);
  // Runs enable/disable callbacks below this object after a change of the
  // object's effective activity (setActive, re-parenting).
  void hierarchyActivityChanged(bool wasActive);
  void notifyActivity(bool nowActive);
  // Works out activeInHierarchy for this object and everything below it.
  void refreshActivity() noexcept;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool template_ = false;
  bool live_ = false;  // callbacks run (false while a scene is being built)
  bool dontDestroy_ = false;
  bool removing_ = false;
  std::size_t engineIndex_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint32_t componentCallbacks_ = 0;
  std::uint64_t namingVersion_ = nextPoseVersion();
};

}  // namespace qv
