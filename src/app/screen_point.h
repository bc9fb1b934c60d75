// Where an object shows on the screen, as the scenario runner's `tap NAME`
// and the autopilot press it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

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

// What `tap NAME` presses: the collider's centre as above; on an object without
// a collider, the centre of its visible, interactable widget button.
[[nodiscard]] ScreenPoint screenPointOfPressable(Engine& engine, const GameObject& object);

// The pixel of the active object `name`, or nothing when it is not active or
// not in view: what the autopilot and the tour need to decide on a press.
[[nodiscard]] std::optional<Vec2> pixelOf(Engine& engine, std::string_view name);

// Panels slide in: a button is pressed only once it is where it was a frame ago.
[[nodiscard]] bool heldStill(const std::optional<Vec2>& before, const std::optional<Vec2>& now);

}  // namespace qv
