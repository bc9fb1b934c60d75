// Widget layout: anchoring against the parent widget or the screen.
#include "platform/widget.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/widget_system.h"

namespace qv {

// Widgets are placed recursively: screenRect() resolves the nearest ancestor holding a Widget, or
// the whole screen if there is none, and offsets from that area. clampUnit() turns NaN into 0
// before limiting to 0..1.
float clampUnit(float v) noexcept {
  if (std::isnan(v)) return 0;
  return clampf(v, 0, 1);
}

Rect Widget::screenRect() const {
  Rect area;
  bool found = false;
  for (Transform* t = transform().parent(); t && !found; t = t->parent()) {
    if (auto* w = t->gameObject().getComponent<Widget>()) {
      area = w->screenRect();
      found = true;
    }
  }
  if (!found) {
    Vec2 size{800, 480};
    if (auto* ws = gameObject().engine().find<WidgetSystem>()) size = ws->screenSize();
    area = {0, 0, size.x, size.y};
  }
  // On an 800 wide screen, anchor 0.5, rect.x 10, width 100 and pivot 0.5 give x = 400 + 10 - 50 =
  // 360.
  return {area.x + anchor.x * area.width + rect.x - pivot.x * rect.width,
          area.y + anchor.y * area.height + rect.y - pivot.y * rect.height, rect.width, rect.height};
}

void Widget::show(GameObject& root) { root.setActive(true); }
void Widget::hide(GameObject& root) { root.setActive(false); }

}  // namespace qv
