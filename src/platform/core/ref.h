// Generational handles: a qv::Ref reads as empty once its target is removed.
#pragma once

#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/object_pool.h"

namespace qv {

// Every engine object (scene object or component) owns one slot. Removing the
// object bumps the slot's generation, so every handle to it reads as empty.
class HandleTable {
 public:
  struct Id {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
  };
  static Id acquire();
  static void release(Id id);
  static bool alive(Id id) noexcept {
    const auto& g = generations();
    return id.generation != 0 && id.slot < g.size() && g[id.slot] == id.generation;
  }
  // Counts every object whose handles went empty (removed or freed), so that a
  // list of weak entries can tell that none of them can have gone.
  static std::uint64_t endings() noexcept { return endings_; }
  static void noteEnding() noexcept { ++endings_; }

 private:
  // Inline: every Ref::get() reads it. A function's static rather than a
  // global, so that objects that outlive main's statics can still release.
  static std::vector<std::uint32_t>& generations() {
    static std::vector<std::uint32_t> g;
    return g;
  }
  static std::vector<std::uint32_t>& freeSlots();
  static inline std::uint64_t endings_ = 0;
};

// Base of everything a Ref can point at; its memory comes from the object pool.
class Object : public PooledAllocation {
 public:
  Object() : id_(HandleTable::acquire()) {}
  Object(const Object&) : PooledAllocation(), id_(HandleTable::acquire()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { HandleTable::release(id_); }
  [[nodiscard]] HandleTable::Id handleId() const noexcept { return id_; }
  [[nodiscard]] bool isAlive() const noexcept { return HandleTable::alive(id_) && !removed_; }

 protected:
  // Called when removal takes effect: handles read as empty from then on.
  void markRemoved() noexcept {
    removed_ = true;
    HandleTable::noteEnding();
  }
  friend class Engine;
  friend class GameObject;

 private:
  HandleTable::Id id_;
  bool removed_ = false;
};

// A call through an empty Ref's ->: a fault in the caller, reported where it happens.
class EmptyRefError : public std::logic_error {
 public:
  EmptyRefError() : std::logic_error("a call through an empty qv::Ref") {}
};
[[noreturn]] void throwEmptyRef();

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), id_(p ? static_cast<const Object*>(p)->handleId() : HandleTable::Id{}) {}
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  [[nodiscard]] T* get() const noexcept {
    if (!ptr_ || !HandleTable::alive(id_)) return nullptr;
    return static_cast<const Object*>(ptr_)->isAlive() ? ptr_ : nullptr;
  }
  explicit operator bool() const noexcept { return get() != nullptr; }
  // Only for a reference known to be set. Through an empty one it asserts in debug
  // builds; in other builds the call is not made: EmptyRefError is thrown, which ends
  // the callback it happens in like any failing callback (logged, the frame goes on).
  // Use call() for a checked no-op, or test get() where a result is needed.
  T* operator->() const {
    T* p = get();
    assert(p && "-> through an empty qv::Ref");
    if (!p) [[unlikely]]
      throwEmptyRef();
    return p;
  }
  template <class F, class... A>
  void call(F&& f, A&&... args) const {
    if (T* p = get()) (p->*f)(std::forward<A>(args)...);
  }
  bool operator==(const Ref& o) const noexcept { return get() == o.get(); }
  bool operator==(const T* p) const noexcept { return get() == p; }
  void reset() noexcept { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  HandleTable::Id id_{};
};

}  // namespace qv
