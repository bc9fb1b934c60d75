// The build's scene list: scenes are built in code by the content.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Engine;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneList {
 public:
  using Builder = std::function<void(Engine&)>;
  // Appends a scene; its position in the list is its build index.
  void add(std::string name, Builder build);
  void replace(std::string_view name, Builder build);
  // Exact name first, then a name that differs only in letter case
  // ("mainMenu" finds "MainMenu").
  [[nodiscard]] std::optional<int> resolve(std::string_view name) const;
  [[nodiscard]] const std::string& name(int index) const { return scenes_.at(index).name; }
  [[nodiscard]] const Builder& builder(int index) const { return scenes_.at(index).build; }
  [[nodiscard]] int size() const { return static_cast<int>(scenes_.size()); }

 private:
  struct Entry {
    std::string name;
    Builder build;
  };
  std::vector<Entry> scenes_;
};

}  // namespace qv
