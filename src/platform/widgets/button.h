// A widget button: a click runs named operations on target objects or
// components, the same mechanism as timers and messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/widgets/widget.h"

namespace qv {

class GameObject;

// Bound to a component, the operation is called on that component only;
// bound to an object, it is sent to every component of the object
// (sendMessage, which needs the object active).
struct ClickBinding {
  ClickBinding(GameObject& object, std::string op, std::optional<float> arg = std::nullopt);
  ClickBinding(Component& comp, std::string op, std::optional<float> arg = std::nullopt);

  Ref<GameObject> target;
  Ref<Component> component;
  bool toComponent = false;
  std::string operation;
  std::optional<float> argument;
};

// The hit area is the button's own screenRect(); a button whose rect is empty
// uses the first other widget on its object (typically its Sprite).
class Button : public Behaviour<Button, Widget> {
 public:
  std::vector<ClickBinding> onClick;
  bool interactable = true;

  Button& bind(GameObject& target, std::string operation, std::optional<float> argument = std::nullopt);
  Button& bind(Component& target, std::string operation, std::optional<float> argument = std::nullopt);
  // Runs the bindings in order if the button is visible and interactable; false
  // otherwise. A binding whose target is gone or lacks the operation is logged.
  bool click();
  [[nodiscard]] bool clickable() const { return visible() && interactable; }
  [[nodiscard]] Rect hitRect() const;

  void remapRefs(const CloneMap& m) override;
  [[nodiscard]] std::string_view typeName() const override { return "Button"; }
};

}  // namespace qv
