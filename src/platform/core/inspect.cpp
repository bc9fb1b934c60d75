// The inspection registry; function-local tables so that statics of other
// translation units may register during static initialisation.
#include "platform/core/inspect.h"

namespace qv {
namespace {

// Holds four tables of functions keyed by name, which the Inspect calls fill, trim and hand out
// for reading. All of them go through tables(), so they share one set for the process.
struct Tables {
  std::map<std::string, Inspect::StateFn, std::less<>> states;
  std::map<std::string, Inspect::ListFn, std::less<>> lists;
  std::map<std::string, Inspect::TextFn, std::less<>> texts;
  std::map<std::string, Inspect::MarkFn, std::less<>> marks;
};

Tables& tables() {
  static Tables t;
  return t;
}

// The maps' std::less<> lets find() take the string_view without building a string. An unknown
// name is ignored.
template <class Map>
void erase(Map& m, std::string_view name) {
  if (auto it = m.find(name); it != m.end()) m.erase(it);
}

}  // namespace

InspectValue::InspectValue(const std::vector<float>& v) {
  // An empty vector still stores a List, one with no entries.
  List l;
  l.reserve(v.size());
  for (float f : v) l.emplace_back(f);
  v_ = std::move(l);
}

InspectValue::InspectValue(const std::vector<std::string>& v) {
  List l;
  l.reserve(v.size());
  for (const auto& s : v) l.emplace_back(s);
  v_ = std::move(l);
}

// Registering a name again replaces its earlier function, in this table and the three below.
void Inspect::state(std::string name, StateFn read) { tables().states[std::move(name)] = std::move(read); }
void Inspect::list(std::string name, ListFn read) { tables().lists[std::move(name)] = std::move(read); }
void Inspect::texts(std::string owner, TextFn textOf) { tables().texts[std::move(owner)] = std::move(textOf); }
void Inspect::marks(std::string owner, MarkFn carries) { tables().marks[std::move(owner)] = std::move(carries); }

void Inspect::removeState(std::string_view name) { erase(tables().states, name); }
void Inspect::removeList(std::string_view name) { erase(tables().lists, name); }
void Inspect::removeTexts(std::string_view owner) { erase(tables().texts, owner); }
void Inspect::removeMarks(std::string_view owner) { erase(tables().marks, owner); }

// These return the live maps, not snapshots: entries come in name order rather than order of
// registration, and removing the entry a loop stands on invalidates its iterator.
const std::map<std::string, Inspect::StateFn, std::less<>>& Inspect::states() { return tables().states; }
const std::map<std::string, Inspect::ListFn, std::less<>>& Inspect::lists() { return tables().lists; }
const std::map<std::string, Inspect::TextFn, std::less<>>& Inspect::textProviders() { return tables().texts; }
const std::map<std::string, Inspect::MarkFn, std::less<>>& Inspect::markProviders() { return tables().marks; }

}  // namespace qv
