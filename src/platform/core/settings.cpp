// The in-memory store.
#include "platform/core/settings.h"

namespace qv {

// No conversion between types: after setFloat(key, 3.0f) this returns def, since get_if<int>
// yields null for a float. The key is copied because the map's default comparison cannot look up a
// string_view.
int MemorySettings::getInt(std::string_view key, int def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return def;
}

float MemorySettings::getFloat(std::string_view key, float def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

// Returns a copy, so the result outlives later changes to the entry.
std::string MemorySettings::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

}  // namespace qv
