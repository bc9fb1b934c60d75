// Typed events: handlers are bound and unbound by identity (owner and operation).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"

namespace qv {

namespace detail {
template <class M>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using type = C;
};
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...) noexcept> {
  using type = C;
};
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...) const> {
  using type = C;
};
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...) const noexcept> {
  using type = C;
};
}  // namespace detail

template <class... Args>
class Event {
 public:
  // Binds a member of a live object as a handler: ev.bind<&T::onThing>(owner).
  // The operation is a compile-time parameter, so each (owner, operation) pair
  // has its own call thunk and two handlers compare exactly by (owner, thunk).
  // The owner is held weakly: a handler whose owner has been removed is skipped
  // and dropped.
  template <auto Method, class T>
  void bind(T& owner) {
    using C = typename detail::MemberOf<decltype(Method)>::type;
    static_assert(std::is_base_of_v<C, T>, "the handler is not an operation of the owner");
    static_assert(std::is_invocable_v<decltype(Method), C&, Args...>, "the handler does not take the event's arguments");
    C& self = owner;
    Entry e;
    e.key = &self;
    e.thunk = &call<C, Method>;
    e.owner = Ref<Object>(static_cast<Object*>(&self));
    list_.push_back(std::move(e));
  }
  // Binds it after dropping an earlier binding of the same operation on the same
  // owner, so that a set-up run more than once still handles each raise once.
  template <auto Method, class T>
  void bindOnce(T& owner) {
    unbind<Method>(owner);
    bind<Method>(owner);
  }
  // Removes the last binding of that operation on that owner, if any.
  template <auto Method, class T>
  void unbind(T& owner) {
    using C = typename detail::MemberOf<decltype(Method)>::type;
    C& self = owner;
    removeKey(&self, &call<C, Method>);
  }
  // Free handlers (tests, front ends) are named by a key of the caller's choice.
  void add(const void* key, std::function<void(Args...)> fn) {
    Entry e;
    e.key = key;
    e.fn = std::make_unique<const std::function<void(Args...)>>(std::move(fn));
    list_.push_back(std::move(e));
  }
  void remove(const void* key) { removeKey(key, nullptr); }

  // Runs the handlers there when it began, in the order of adding: handlers
  // bound or removed while it runs take effect from the next raise. Handlers
  // whose owner is gone are dropped first, so they do not pile up.
  //
  // Nothing is copied: entries are walked by index up to the count at the start
  // (later ones were added during this raise), a removal is stamped so that a
  // raise begun before it still runs the entry, and removed entries are let go
  // once no raise is running. A handler may add to the list and so move it: what
  // a call needs is read out of the entry before it, and a free handler's
  // function lives apart from the list.
  void raise(Args... args) {
    if (depth_ == 0 && (unswept_ || HandleTable::endings() != endingsSeen_)) sweep();
    if (list_.empty()) return;
    const std::uint64_t began = ++stamp_;
    const std::size_t n = list_.size();
    ++depth_;
    struct Leave {
      Event& e;
      ~Leave() {
        if (--e.depth_ == 0 && e.unswept_) e.sweep();
      }
    } leave{*this};
    for (std::size_t i = 0; i < n; ++i) {
      const Entry& e = list_[i];
      if ((e.removed && e.removed < began) || (e.thunk && !e.owner)) continue;
      if (e.thunk)
        e.thunk(const_cast<void*>(e.key), args...);
      else
        (*e.fn)(args...);  // kept alive by the entry until the outer raise ends
    }
  }
  void operator()(Args... args) { raise(args...); }

  [[nodiscard]] std::size_t size() const noexcept {
    std::size_t n = 0;
    for (const Entry& e : list_) n += e.removed == 0;
    return n;
  }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  void clear() {
    for (Entry& e : list_)
      if (!e.removed) e.removed = ++stamp_;
    unswept_ = true;
    if (depth_ == 0) sweep();
  }

 private:
  using Thunk = void (*)(void*, Args...);
  template <class C, auto Method>
  static void call(void* self, Args... args) {
    (static_cast<C*>(self)->*Method)(args...);
  }

  struct Entry {
    const void* key = nullptr;  // the owner, or a free handler's key
    Thunk thunk = nullptr;      // bound members; null for free handlers
    Ref<Object> owner;
    std::unique_ptr<const std::function<void(Args...)>> fn;  // apart, so a move of the list leaves it in place
    std::uint64_t removed = 0;  // 0: still there
  };
  void removeKey(const void* key, Thunk thunk) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
      if (!it->removed && it->key == key && it->thunk == thunk) {
        it->removed = ++stamp_;
        unswept_ = true;
        if (depth_ == 0) sweep();
        return;
      }
    }
  }
  // Drops the removed entries and those whose owner is gone; the list keeps its
  // room, so a steady round of binding and unbinding allocates nothing. A raise
  // sweeps only when an entry was removed or some object has ended since.
  void sweep() {
    endingsSeen_ = HandleTable::endings();
    unswept_ = false;
    std::erase_if(list_, [](const Entry& e) { return e.removed || (e.thunk && !e.owner); });
  }
  std::vector<Entry> list_;
  std::uint64_t stamp_ = 0;
  std::uint64_t endingsSeen_ = 0;
  bool unswept_ = false;
  int depth_ = 0;
};

}  // namespace qv
