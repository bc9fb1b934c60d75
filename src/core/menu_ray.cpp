// Shared by every menu panel so that the ray, the looks and the click behave alike.
#include "core/menu_ray.h"

#include "core/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace menus {

qv::GameObject* rayHitObject(const qv::Ref<qv::Camera>& uiCamera, qv::Vec3 pointer, qv::RaycastHit& out) {
  out = {};
  auto* cam = uiCamera.get();
  if (!cam) return nullptr;
  const qv::Ray ray = cam->screenPointToRay(pointer);
  // Colliders farther than kRayLength count as a miss.
  if (!qv::engine().get<qv::PhysicsWorld>().raycast(ray, kRayLength, out)) return nullptr;
  // The hit holds its collider by reference, so it is checked before use; without one the caller
  // gets null, although `out` keeps the record.
  auto* c = out.collider.get();
  return c ? &c->gameObject() : nullptr;
}

qv::GameObject* rayHitObject(const qv::Ref<qv::Camera>& uiCamera, qv::Vec3 pointer) {
  qv::RaycastHit hit;
  return rayHitObject(uiCamera, pointer, hit);
}

std::optional<std::string> rayHit(const qv::Ref<qv::Camera>& uiCamera, qv::Vec3 pointer) {
  if (auto* o = rayHitObject(uiCamera, pointer)) return o->name();
  return std::nullopt;
}

// A look beyond the list leaves the face as it is: with two textures, 0 and 1 apply and 2 changes
// nothing.
void setLook(const qv::Ref<qv::Renderer>& face, const std::vector<std::string>& textures, std::size_t look) {
  if (auto* r = face.get())
    if (look < textures.size()) r->material().setMainTexture(textures[look]);
}

// All faces share one texture list, and a face that is gone is skipped without stopping the rest.
void setAllLooks(const std::vector<qv::Ref<qv::Renderer>>& faces, const std::vector<std::string>& textures,
                 std::size_t look) {
  for (const auto& f : faces) setLook(f, textures, look);
}

// An unset or destroyed object is ignored, so callers need no check of their own.
void show(const qv::Ref<qv::GameObject>& o) {
  if (auto* g = o.get()) g->setActive(true);
}

void hide(const qv::Ref<qv::GameObject>& o) {
  if (auto* g = o.get()) g->setActive(false);
}

void playClick() { SoundController::Static.call(&SoundController::PlayClickSound); }

}  // namespace menus
