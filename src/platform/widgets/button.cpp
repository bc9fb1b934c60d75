// Widget buttons: bindings to named operations and the hit area.
#include "platform/widgets/button.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace qv {

// Turns clicks into engine calls by operation name. bind() adds entries to onClick, and click()
// goes through them in order, calling a single component or messaging a whole object. Targets are
// looked up at click time, so one that has gone is logged and the remaining bindings still run.
ClickBinding::ClickBinding(GameObject& object, std::string op, std::optional<float> arg)
    : target(object), operation(std::move(op)), argument(arg) {}

// toComponent stays true after the component is gone, so click() reports the loss and does not
// fall back to messaging the object.
ClickBinding::ClickBinding(Component& comp, std::string op, std::optional<float> arg)
    : target(comp.gameObject()), component(comp), toComponent(true), operation(std::move(op)), argument(arg) {}

Button& Button::bind(GameObject& target, std::string operation, std::optional<float> argument) {
  onClick.emplace_back(target, std::move(operation), argument);
  return *this;
}

Button& Button::bind(Component& target, std::string operation, std::optional<float> argument) {
  onClick.emplace_back(target, std::move(operation), argument);
  return *this;
}

bool Button::click() {
  if (!clickable()) return false;
  Engine& e = gameObject().engine();
  // Copied before the loop because a handler may remove this button, after which its members must
  // not be read for the log lines.
  const std::string self = gameObject().name();
  // A handler may rebind or remove this button: run a copy.
  const std::vector<ClickBinding> bindings = onClick;
  for (const ClickBinding& b : bindings) {
    if (b.toComponent) {
      if (Component* c = b.component.get()) {
        e.call(*c, b.operation, b.argument);  // an unknown operation is logged there, once
      } else {
        logError("button '" + self + "': the component bound to '" + b.operation + "' is gone");
      }
    } else if (GameObject* g = b.target.get()) {
      e.sendMessage(*g, b.operation, b.argument, true);
    } else {
      logError("button '" + self + "': the target of '" + b.operation + "' is gone");
    }
  }
  // True means that the click was accepted, even with no bindings or with targets that are gone.
  return true;
}

Rect Button::hitRect() const {
  if (rect.width > 0 && rect.height > 0) return screenRect();
  for (auto& c : gameObject().components())
    if (auto* w = dynamic_cast<const Widget*>(c.get()); w && w != this && w->rect.width > 0 && w->rect.height > 0)
      return w->screenRect();
  return screenRect();
}

void Button::remapRefs(const CloneMap& m) {
  for (ClickBinding& b : onClick) {
    // A component binding holds both references and click() uses the component one, so both go
    // through the map.
    m(b.target);
    m(b.component);
  }
}

}  // namespace qv
