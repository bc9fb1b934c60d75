// Typed events: handlers are added and removed by identity (owner and operation).
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>

#include "platform/core/ref.h"

namespace qv {

template <class... Args>
class Event {
 public:
  // Adds a member of a live object as a handler. The owner is held weakly: a
  // handler whose owner has been removed is skipped and dropped.
  template <class T>
  void add(T& owner, void (T::*fn)(Args...)) {
    Entry e;
    e.owner = Ref<Object>(static_cast<Object*>(&owner));
    e.hasOwner = true;
    e.key = &owner;
    std::memcpy(e.method, &fn, sizeof(fn) <= sizeof(e.method) ? sizeof(fn) : sizeof(e.method));
    T* raw = &owner;
    e.fn = [raw, fn](Args... a) { (raw->*fn)(a...); };
    list_.push_back(std::move(e));
  }
  template <class T>
  void remove(T& owner, void (T::*fn)(Args...)) {
    unsigned char m[sizeof(void*) * 2] = {};
    std::memcpy(m, &fn, sizeof(fn) <= sizeof(m) ? sizeof(fn) : sizeof(m));
    removeKey(&owner, m);
  }
  // Free handlers (tests, front ends) are named by a key of the caller's choice.
  void add(const void* key, std::function<void(Args...)> fn) {
    Entry e;
    e.key = key;
    e.fn = std::move(fn);
    list_.push_back(std::move(e));
  }
  void remove(const void* key) {
    unsigned char m[sizeof(void*) * 2] = {};
    removeKey(key, m);
  }

  // Runs a snapshot of the handlers, in the order of adding: handlers added or
  // removed while it runs take effect from the next raise. Handlers whose owner
  // is gone are dropped first, so they do not pile up.
  //
  // The snapshot is not a copy (copying the handlers would allocate on every
  // raise): a raise runs the entries there when it began that were not
  // removed before it began (each removal is stamped), and
  // removed entries are let go once no raise is running. A deque, so that an
  // add during a raise never moves the handler that is running.
  void raise(Args... args) {
    if (depth_ == 0) sweep();
    if (list_.empty()) return;
    const std::uint64_t began = ++stamp_;
    const std::size_t n = list_.size();  // later entries were added during this raise
    ++depth_;
    struct Leave {
      Event& e;
      ~Leave() {
        if (--e.depth_ == 0) e.sweep();
      }
    } leave{*this};
    for (std::size_t i = 0; i < n; ++i) {
      Entry& e = list_[i];
      if ((e.removed && e.removed < began) || (e.hasOwner && !e.owner)) continue;
      e.fn(args...);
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
    if (depth_ == 0) sweep();
  }

 private:
  struct Entry {
    Ref<Object> owner;
    bool hasOwner = false;
    const void* key = nullptr;
    unsigned char method[sizeof(void*) * 2] = {};
    std::function<void(Args...)> fn;
    std::uint64_t removed = 0;  // 0: still there
  };
  void removeKey(const void* key, const unsigned char* m) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
      if (!it->removed && it->key == key && std::memcmp(it->method, m, sizeof(it->method)) == 0) {
        it->removed = ++stamp_;
        if (depth_ == 0) sweep();
        return;
      }
    }
  }
  // Drops the removed entries and those whose owner is gone.
  void sweep() {
    std::erase_if(list_, [](const Entry& e) { return e.removed || (e.hasOwner && !e.owner); });
  }
  std::deque<Entry> list_;
  std::uint64_t stamp_ = 0;
  int depth_ = 0;
};

}  // namespace qv
