// A typed table of services and systems owned by the engine.
#pragma once

#include <memory>
#include <unordered_map>

namespace qv {

class ServiceTable {
 public:
  template <class T>
  T& set(std::unique_ptr<T> s) {
    T& r = *s;
    items_[keyOf<T>()] = Holder{std::shared_ptr<void>(std::move(s)), &r};
    return r;
  }
  template <class T>
  [[nodiscard]] T* find() const {
    auto it = items_.find(keyOf<T>());
    return it == items_.end() ? nullptr : static_cast<T*>(it->second.raw);
  }
  void clear() { items_.clear(); }

 private:
  // One address per type: systems look their services up every frame, and
  // hashing a type's name each time costs more than the lookup itself.
  template <class T>
  static const void* keyOf() noexcept {
    static const char key = 0;
    return &key;
  }
  struct Holder {
    std::shared_ptr<void> owner;
    void* raw = nullptr;
  };
  std::unordered_map<const void*, Holder> items_;
};

}  // namespace qv
