// Typed events: handlers are added and removed by identity (owner and operation).
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "platform/ref.h"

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
  void raise(Args... args) {
    std::erase_if(list_, [](const Entry& e) { return e.hasOwner && !e.owner; });
    if (list_.empty()) return;
    std::vector<Entry> snapshot = list_;
    for (auto& e : snapshot) {
      if (e.hasOwner && !e.owner) continue;
      e.fn(args...);
    }
  }
  void operator()(Args... args) { raise(args...); }

  [[nodiscard]] std::size_t size() const noexcept { return list_.size(); }
  [[nodiscard]] bool empty() const noexcept { return list_.empty(); }
  void clear() { list_.clear(); }

 private:
  struct Entry {
    Ref<Object> owner;
    bool hasOwner = false;
    const void* key = nullptr;
    unsigned char method[sizeof(void*) * 2] = {};
    std::function<void(Args...)> fn;
  };
  void removeKey(const void* key, const unsigned char* m) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
      if (it->key == key && std::memcmp(it->method, m, sizeof(it->method)) == 0) {
        list_.erase(std::next(it).base());
        return;
      }
    }
  }
  std::vector<Entry> list_;
};

}  // namespace qv
