// Widget layout: anchoring against the parent widget or the screen.
#include "platform/widgets/widget.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/screen.h"
#include "platform/widgets/widget_system.h"

namespace qv {

float clampUnit(float v) noexcept {
  // Tested first because NaN compares false with both bounds, so a clamp built on comparisons
  // could let it through.
  if (std::isnan(v)) return 0;
  return clampf(v, 0, 1);
}

Rect Widget::screenRect() const {
  Rect area;
  bool found = false;
  // The search stops at the nearest ancestor carrying a widget, whose own screenRect() resolves
  // everything above it.
  for (Transform* t = transform().parent(); t && !found; t = t->parent()) {
    if (auto* w = t->gameObject().getComponent<Widget>()) {
      area = w->screenRect();
      found = true;
    }
  }
  const WidgetSystem* ws = gameObject().engine().find<WidgetSystem>();
  if (!found) {
    Vec2 size{static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
    if (ws)
      size = ws->screenSize();
    else if (auto* s = gameObject().engine().find<Screen>())
      size = {static_cast<float>(s->width()), static_cast<float>(s->height())};
    area = {0, 0, size.x, size.y};
  }
  const float k = ws ? ws->layoutScale() : 1;
  // Only this widget's own numbers are scaled; the parent area is already in final pixels, and
  // scaling it again would compound at each level.
  const Rect r{rect.x * k, rect.y * k, rect.width * k, rect.height * k};
  // Centring a width of 200 in an area 800 wide, anchor and pivot both 0.5, gives x = 400 + 0 -
  // 100 = 300.
  return {area.x + anchor.x * area.width + r.x - pivot.x * r.width,
          area.y + anchor.y * area.height + r.y - pivot.y * r.height, r.width, r.height};
}

void Widget::show(GameObject& root) { root.setActive(true); }
void Widget::hide(GameObject& root) { root.setActive(false); }

}  // namespace qv
