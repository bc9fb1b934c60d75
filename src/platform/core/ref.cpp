// Slot table behind qv::Ref.
#include "platform/core/ref.h"

namespace qv {

std::vector<std::uint32_t>& HandleTable::freeSlots() {
  static std::vector<std::uint32_t> f;
  return f;
}

HandleTable::Id HandleTable::acquire() {
  auto& g = generations();
  auto& f = freeSlots();
  if (!f.empty()) {
    std::uint32_t s = f.back();
    f.pop_back();
    return {s, g[s]};
  }
  g.push_back(1);
  // Room for every slot to be free, made while objects are being made: a
  // removal never grows the list in the middle of play.
  if (f.capacity() < g.capacity()) f.reserve(g.capacity());
  return {static_cast<std::uint32_t>(g.size() - 1), 1};
}

void HandleTable::release(Id id) {
  auto& g = generations();
  if (!alive(id)) return;
  std::uint32_t next = g[id.slot] + 1;
  if (next == 0) next = 1;  // wrap past the "never live" value
  g[id.slot] = next;
  noteEnding();
  freeSlots().push_back(id.slot);
}

// Out of line, so that every -> keeps only a test and a call.
void throwEmptyRef() { throw EmptyRefError(); }

}  // namespace qv
