// The engine's objects by name, so that a look-up by name (asked every frame by
// game code, scripts and the tour) touches only the objects that carry it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

class GameObject;

class NameIndex {
 public:
  // `o` is the newest object: each name's list stays in creation order.
  void add(GameObject& o);
  void remove(GameObject& o);
  // After o's name changed from `oldName`.
  void rename(GameObject& o, std::string_view oldName);
  // The objects of that name (live or not) in creation order.
  [[nodiscard]] std::span<GameObject* const> named(std::string_view name) const;
  void clear() noexcept;
  // Grows with every object added, removed, renamed or (through retagged)
  // given a new tag, so that a reader can keep what it worked out from them.
  [[nodiscard]] std::uint64_t version() const noexcept { return version_; }
  void retagged() noexcept { ++version_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>>;
  static bool before(const GameObject* a, const GameObject* b) noexcept;
  std::vector<GameObject*>& listFor(std::string_view name);
  void take(GameObject& o, std::string_view name);

  Map map_;
  std::uint64_t version_ = 0;
  // Entries of names no object carries any more, kept for reuse: the road
  // renames its blocks to ever new names, and a new entry each time would
  // allocate in the middle of play.
  std::vector<Map::node_type> spare_;
};

}  // namespace qv
