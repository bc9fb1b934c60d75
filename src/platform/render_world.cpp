// Registry of drawable components; weak entries drop out once removed.
#include "platform/render_world.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/renderer.h"
#include "platform/text_mesh.h"

namespace qv {

// Components are held by weak references, and each query goes through live(), which returns the
// entries that still resolve and closes the gaps in the same pass. Dead entries therefore stay in
// a list until it is next queried. add() does not look for duplicates, so a component must
// register once.
template <class T>
std::vector<T*> RenderWorld::live(std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  std::size_t keep = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    T* p = list[i].get();
    if (!p) continue;
    out.push_back(p);
    // With entries A, dead, C, C moves from slot 2 to slot 1 and the list is then cut to 2.
    if (keep != i) list[keep] = list[i];
    ++keep;
  }
  list.resize(keep);
  return out;
}

void RenderWorld::add(Camera& c) { cameras_.emplace_back(&c); }
void RenderWorld::add(Renderer& r) { renderers_.emplace_back(&r); }
void RenderWorld::add(TextMesh& t) { texts_.emplace_back(&t); }
void RenderWorld::add(ParticleSystem& p) { particles_.emplace_back(&p); }

std::vector<Camera*> RenderWorld::cameras() {
  std::vector<Camera*> all = live(cameras_);
  std::erase_if(all, [](Camera* c) { return !c->isActiveAndEnabled(); });
  std::stable_sort(all.begin(), all.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return all;
}

Camera* RenderWorld::mainCamera() {
  // Goes by registration order, not by depth as cameras() does.
  for (Camera* c : live(cameras_))
    if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Renderer*> RenderWorld::renderers() { return live(renderers_); }
std::vector<TextMesh*> RenderWorld::texts() { return live(texts_); }
std::vector<ParticleSystem*> RenderWorld::particleSystems() { return live(particles_); }

}  // namespace qv
