// The engine's objects by name.
#include "platform/core/name_index.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace qv {

// Creation order is the engine's order of its objects, which compaction keeps.
bool NameIndex::before(const GameObject* a, const GameObject* b) noexcept { return a->engineIndex_ < b->engineIndex_; }

// Takes a spare entry before allocating a new one. Its list is already empty, because take retires
// an entry only then, and its key can be rewritten because the node is outside the map.
std::vector<GameObject*>& NameIndex::listFor(std::string_view name) {
  if (auto it = map_.find(name); it != map_.end()) return it->second;
  if (spare_.empty()) return map_.try_emplace(std::string(name)).first->second;
  Map::node_type node = std::move(spare_.back());
  spare_.pop_back();
  node.key().assign(name);
  return map_.insert(std::move(node)).position->second;
}

void NameIndex::take(GameObject& o, std::string_view name) {
  auto it = map_.find(name);
  if (it == map_.end()) return;
  std::vector<GameObject*>& list = it->second;
  auto at = std::lower_bound(list.begin(), list.end(), &o, before);
  // lower_bound finds only the place where the object would stand, so the pointer itself is
  // compared before erasing.
  if (at == list.end() || *at != &o) return;
  list.erase(at);
  if (list.empty()) spare_.push_back(map_.extract(it));
}

void NameIndex::add(GameObject& o) {
  ++version_;
  listFor(o.name()).push_back(&o);
}

void NameIndex::remove(GameObject& o) {
  ++version_;
  take(o, o.name());
}

void NameIndex::rename(GameObject& o, std::string_view oldName) {
  ++version_;
  // The object already carries its new name, so its old list can be found only through oldName.
  take(o, oldName);
  std::vector<GameObject*>& list = listFor(o.name());
  // An older object may join newer ones: index 5 goes between 2 and 7. Appending it would break
  // the order that take's binary search needs.
  list.insert(std::upper_bound(list.begin(), list.end(), &o, before), &o);
}

// The span views the index's own list, so adding, removing or renaming objects can invalidate it.
std::span<GameObject* const> NameIndex::named(std::string_view name) const {
  const auto it = map_.find(name);
  if (it == map_.end()) return {};
  return it->second;
}

void NameIndex::clear() noexcept {
  // Raised, not reset to 0, so a version a reader kept from before does not match again.
  ++version_;
  map_.clear();
  spare_.clear();
}

}  // namespace qv
