// Finding the pixel of an object's collider centre for scripted presses.
#include "app/screen_point.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/widgets/button.h"
#include "platform/widgets/widget_system.h"

namespace qv {

ScreenPoint screenPointOfCollider(Engine& engine, const GameObject& object) {
  // Asked every frame by the autopilot and the tour: no list of components.
  const Collider* collider = object.findComponent<Collider>([](const Collider& c) { return c.enabled(); });
  if (!collider) return {std::nullopt, "'" + object.name() + "' has no enabled collider to press"};
  const Vec3 centre = collider->worldBox().center;

  // Cameras come by rising depth; the last one that sees the point wins, as
  // the one drawn on top would take the press on a device.
  const auto& cameras = engine.get<RenderWorld>().cameras();
  bool layerSeen = false;
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    const Camera& cam = **it;
    if (!cam.seesLayer(object.layer())) continue;
    layerSeen = true;
    const Vec3 p = cam.worldToScreenPoint(centre);
    const Rect screen = cam.pixelRect();
    if (p.z >= cam.nearClipPlane && p.z <= cam.farClipPlane && screen.contains({p.x, p.y})) return {Vec2{p.x, p.y}, {}};
  }
  if (!layerSeen)
    return {std::nullopt,
            "no active camera draws the layer " + std::to_string(object.layer()) + " of '" + object.name() + "'"};
  return {std::nullopt, "the collider of '" + object.name() + "' is not in view of any camera that draws it"};
}

ScreenPoint screenPointOfPressable(Engine& engine, const GameObject& object) {
  if (object.findComponent<Collider>([](const Collider& c) { return c.enabled(); }))
    return screenPointOfCollider(engine, object);
  const Button* button = object.findComponent<Button>([](const Button& b) { return b.clickable(); });
  if (!button) {
    if (object.findComponent<Button>([](const Button&) { return true; }))
      return {std::nullopt, "'" + object.name() + "' has no visible, interactable widget button"};
    return {std::nullopt, "'" + object.name() + "' has no enabled collider to press, nor a widget button"};
  }
  // Widgets lay out from the top left; a press is given from the bottom left.
  const Rect r = button->hitRect();
  const float height = engine.get<WidgetSystem>().screenSize().y;
  return {Vec2{r.x + r.width / 2, height - (r.y + r.height / 2)}, {}};
}

std::optional<Vec2> pixelOf(Engine& engine, std::string_view name) {
  const GameObject* object = engine.find(name);
  if (!object) return std::nullopt;
  return screenPointOfCollider(engine, *object).pixels;
}

bool heldStill(const std::optional<Vec2>& before, const std::optional<Vec2>& now) {
  return before && now && std::fabs(before->x - now->x) < 0.5f && std::fabs(before->y - now->y) < 0.5f;
}

}  // namespace qv
