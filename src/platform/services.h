// A typed table of services and systems owned by the engine.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace qv {

class ServiceTable {
 public:
  template <class T>
  T& set(std::unique_ptr<T> s) {
    T& r = *s;
    items_[typeid(T)] = Holder{std::shared_ptr<void>(std::move(s)), &r};
    return r;
  }
  template <class T>
  [[nodiscard]] T* find() const {
    auto it = items_.find(typeid(T));
    return it == items_.end() ? nullptr : static_cast<T*>(it->second.raw);
  }
  void clear() { items_.clear(); }

 private:
  struct Holder {
    std::shared_ptr<void> owner;
    void* raw = nullptr;
  };
  std::unordered_map<std::type_index, Holder> items_;
};

}  // namespace qv
