// Per-class tables of named operations: the one way the timer, messages,
// widget buttons and tween callbacks reach game code by name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv {

class Component;

struct Op {
  std::string name;
  bool takesFloat = false;
  std::function<void(Component&, float)> fn;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

class OpTable {
 public:
  [[nodiscard]] const Op* find(std::string_view name) const {
    auto it = ops_.find(name);
    return it == ops_.end() ? nullptr : &it->second;
  }
  void add(Op op) { ops_.insert_or_assign(op.name, std::move(op)); }
  void inherit(const OpTable& base) {
    for (auto& [k, v] : base.ops_) ops_.emplace(k, v);
  }
  [[nodiscard]] std::size_t size() const { return ops_.size(); }

 private:
  std::unordered_map<std::string, Op, StringHash, std::equal_to<>> ops_;
};

// Handed to a component class's static `declareOps` to fill its table.
template <class T>
class OpBuilder {
 public:
  explicit OpBuilder(OpTable& t) : table_(t) {}
  OpBuilder& add(std::string name, void (T::*fn)()) {
    table_.add({std::move(name), false, [fn](Component& c, float) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  OpBuilder& add(std::string name, void (T::*fn)(float)) {
    table_.add({std::move(name), true, [fn](Component& c, float v) { (static_cast<T&>(c).*fn)(v); }});
    return *this;
  }
  OpBuilder& add(std::string name, void (T::*fn)(int)) {
    table_.add({std::move(name), true,
                [fn](Component& c, float v) { (static_cast<T&>(c).*fn)(static_cast<int>(v)); }});
    return *this;
  }

 private:
  OpTable& table_;
};

}  // namespace qv
