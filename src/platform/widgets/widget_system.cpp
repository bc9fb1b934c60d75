// The widget service: drawing order, pointer hit-tests and clicks by name.
#include "platform/widgets/widget_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_bar.h"

namespace qv {

WidgetSystem::WidgetSystem(Engine& engine) : engine_(engine) {}

void WidgetSystem::setScreenSize(float width, float height) {
  // The negated form also rejects NaN, which fails both comparisons; a plain "less than 1" test
  // would accept it.
  if (!(width >= 1 && height >= 1)) {
    logError("widget screen size must be at least 1 x 1 pixels");
    return;
  }
  screen_ = {width, height};
  fixedSize_ = true;
}

Vec2 WidgetSystem::screenSize() const {
  // A fixed size wins over the Screen service; without either, the initial value of screen_ is the
  // answer.
  if (!fixedSize_)
    if (const Screen* s = engine_.find<Screen>())
      return {static_cast<float>(s->width()), static_cast<float>(s->height())};
  return screen_;
}

float WidgetSystem::layoutScale() const {
  if (reference_.x <= 0 || reference_.y <= 0) return 1;
  const Vec2 size = screenSize();
  // The smaller ratio keeps the whole reference area on the screen: 800 x 480 shown on 1600 x 720
  // gives min(2, 1.5) = 1.5.
  return std::min(size.x / reference_.x, size.y / reference_.y);
}

// The feed methods only queue; hit-testing waits for inputFrame(), so it sees the widgets as they
// stand then.
void WidgetSystem::pointerDown(float x, float y) { queue_.push_back({PointerKind::Down, {x, y}}); }
void WidgetSystem::pointerUp(float x, float y) { queue_.push_back({PointerKind::Up, {x, y}}); }
void WidgetSystem::pointerMove(float x, float y) { queue_.push_back({PointerKind::Move, {x, y}}); }

void WidgetSystem::inputFrame() {
  // The feed's events came before this frame; clicks may queue more input (a
  // test feeding from a handler): those wait for the next frame.
  std::vector<PointerEvent> batch;
  // The swap also protects the loop below: a handler that feeds input would otherwise grow the
  // vector being iterated.
  batch.swap(queue_);
  for (const PointerEvent& e : batch) handle(e);
  // Then the real pointer: the Input system has applied this frame's events.
  if (const Input* in = followInput_ ? engine_.find<Input>() : nullptr) {
    const float height = screenSize().y;
    for (const qv::PointerEvent& p : in->pointerEvents()) {
      if (p.button != 0) continue;
      const PointerKind kind = p.type == PointerEventType::Down ? PointerKind::Down
                               : p.type == PointerEventType::Up ? PointerKind::Up
                                                                : PointerKind::Move;
      // Turns the bottom-left origin into the widgets' top-left one: on a screen 480 high, y = 100
      // becomes 380.
      handle({kind, {p.position.x, height - p.position.y}});
    }
  }
}

void WidgetSystem::sceneUnloading() {
  // A press or drag begun in one scene must not be finished by a release or move in the next.
  pressed_.reset();
  dragging_.reset();
}

void WidgetSystem::handle(const PointerEvent& e) {
  switch (e.kind) {
    case PointerKind::Down: {
      // A clickable button under the press wins over a scroll bar, even one drawn above it,
      // because the bars are searched only when no button was hit.
      pressed_ = Ref<Button>(buttonAt(e.at));
      dragging_.reset();
      if (pressed_) break;
      std::vector<Widget*> ws = visibleWidgets();
      // Walking the drawing order backwards meets the topmost bar first, and the search ends
      // there.
      for (auto it = ws.rbegin(); it != ws.rend(); ++it)
        if (auto* sb = dynamic_cast<ScrollBar*>(*it); sb && sb->screenRect().contains(e.at)) {
          dragging_ = Ref<ScrollBar>(sb);
          // The press itself already moves the value, bringing the handle's centre as near to the
          // pointer as the track allows.
          sb->setValue(sb->valueAt(e.at));
          break;
        }
      break;
    }
    case PointerKind::Move:
      // There is no containment test here, so a drag goes on when the pointer leaves the bar;
      // valueAt() clamps the result. Moves are ignored while the bar is hidden.
      if (ScrollBar* sb = dragging_.get(); sb && sb->visible()) sb->setValue(sb->valueAt(e.at));
      break;
    case PointerKind::Up: {
      Button* b = pressed_.get();
      // Both references are cleared before the click, so whatever it runs finds no press or drag
      // in progress.
      pressed_.reset();
      dragging_.reset();
      // The button is checked again because it may have become unclickable or moved since the
      // press.
      if (b && b->clickable() && b->hitRect().contains(e.at)) b->click();
      break;
    }
  }
}

std::vector<Widget*> WidgetSystem::visibleWidgets() const {
  std::vector<Widget*> out;
  engine_.forEachObject([&](GameObject& o) {
    // Only roots start a walk; children are reached through it and would be listed twice if they
    // started their own.
    if (o.transform().parent() || !o.activeInHierarchy()) return;
    o.walk([&](GameObject& g) {
      if (!g.activeInHierarchy()) return;
      for (auto& c : g.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->visible()) out.push_back(w);
    });
  });
  // Stability matters: equal depths keep the order of the walk, which the backward searches for
  // the topmost widget rely on.
  std::stable_sort(out.begin(), out.end(), [](const Widget* a, const Widget* b) { return a->depth < b->depth; });
  return out;
}

Button* WidgetSystem::buttonAt(Vec2 point) const {
  std::vector<Widget*> ws = visibleWidgets();
  for (auto it = ws.rbegin(); it != ws.rend(); ++it)
    if (auto* b = dynamic_cast<Button*>(*it); b && b->clickable() && b->hitRect().contains(point)) return b;
  return nullptr;
}

Button* WidgetSystem::findButton(std::string_view objectName) const {
  // Asked every frame by scripts and the tour: the engine's index of names, no
  // list of each object's buttons.
  Button* found = nullptr;
  (void)engine_.findNamed(objectName, [&](const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    // An active object without a clickable button leaves found null, and the callback then reports
    // no match.
    found = o.findComponent<Button>([](const Button& b) { return b.clickable(); });
    return found != nullptr;
  });
  return found;
}

bool WidgetSystem::clickButton(std::string_view objectName) {
  Button* found = findButton(objectName);
  if (!found) {
    logWarning("ui-click: no active, interactable button named '" + std::string(objectName) + "'");
    return false;
  }
  return found->click();
}

}  // namespace qv
