// Where an object shows on the screen, as the scenario runner's `tap NAME`
// and the autopilot press it.
#pragma once

#include <optional>
#include <string>

#include "platform/math.h"

namespace qv {

class Engine;
class GameObject;

struct ScreenPoint {
  std::optional<Vec2> pixels;  // origin bottom left
  std::string why;             // when there is no point: the reason, for a message
};

// The centre of the object's collider through the highest-depth active camera
// that draws the object's layer and has that centre in view.
[[nodiscard]] ScreenPoint screenPointOfCollider(Engine& engine, const GameObject& object);

}  // namespace qv
