// The in-memory store and the data-folder rule.
#include "platform/core/settings.h"

#include <cstdlib>

namespace qv {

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

std::string MemorySettings::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

std::filesystem::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "quorvane";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/quorvane";
  return std::filesystem::current_path() / ".quorvane";
}

}  // namespace qv
