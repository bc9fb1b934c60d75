// The press/release pattern of the button panels, in the menus and in the run:
// a ray from the panel's UI camera through the pointer, at most 500 world
// units, names the button hit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace menus {

inline constexpr float kRayLength = 500.0f;

// The name of the object whose collider the ray hits first; nothing on a miss
// or without a camera (an unnamed object hit is an empty name, not a miss).
std::optional<std::string> rayHit(const qv::Ref<qv::Camera>& uiCamera, qv::Vec3 pointer);
// The object hit, or null on a miss.
qv::GameObject* rayHitObject(const qv::Ref<qv::Camera>& uiCamera, qv::Vec3 pointer);
// As above, keeping the ray test's record in `out` (cleared first, so it stays
// empty without a camera) for callers that expose the last result.
qv::GameObject* rayHitObject(const qv::Ref<qv::Camera>& uiCamera, qv::Vec3 pointer, qv::RaycastHit& out);

// Gives one button face a look: entry `look` of the textures (0 normal, 1 pressed).
void setLook(const qv::Ref<qv::Renderer>& face, const std::vector<std::string>& textures, std::size_t look);
void setAllLooks(const std::vector<qv::Ref<qv::Renderer>>& faces, const std::vector<std::string>& textures,
                 std::size_t look);

void show(const qv::Ref<qv::GameObject>& o);
void hide(const qv::Ref<qv::GameObject>& o);

// The click sound through the live sound controller, if there is one.
void playClick();

}  // namespace menus
