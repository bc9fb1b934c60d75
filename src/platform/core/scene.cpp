// Scene-name resolution.
#include "platform/core/scene.h"

#include <cctype>

namespace qv {

void SceneList::add(std::string name, Builder build) { scenes_.push_back({std::move(name), std::move(build)}); }

// Matches the exact name only and swaps the builder in place, so the scene keeps its build index.
// An unknown name is appended.
void SceneList::replace(std::string_view name, Builder build) {
  for (auto& s : scenes_)
    if (s.name == name) {
      s.build = std::move(build);
      return;
    }
  add(std::string(name), std::move(build));
}

// Two passes let an exact match late in the list beat an earlier case variant: with "mainmenu" at
// 0 and "MainMenu" at 1, "MainMenu" gives 1.
std::optional<int> SceneList::resolve(std::string_view name) const {
  for (int i = 0; i < size(); ++i)
    if (scenes_[i].name == name) return i;
  auto eq = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for negative char values other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  };
  for (int i = 0; i < size(); ++i)
    if (eq(scenes_[i].name, name)) return i;
  return std::nullopt;
}

}  // namespace qv
