// Registry of drawable components; weak entries drop out once removed.
#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"

namespace qv {

// Holds weak registries of drawables and hands out raw pointer lists that are rebuilt only when
// something may have changed. An addition makes the entry count differ from the cached list, and a
// removal moves the HandleTable count. A rebuild compacts entries in place, keeping their order:
// for A, removed, C it moves C to slot 1 and cuts the size to 2.
template <class T>
const std::vector<T*>& RenderWorld::live(Registry<T>& r) {
  // Nothing added and nothing anywhere removed: the list stands.
  if (r.endingsSeen == HandleTable::endings() && r.live.size() == r.entries.size()) return r.live;
  r.endingsSeen = HandleTable::endings();
  r.live.clear();
  std::size_t keep = 0;
  for (std::size_t i = 0; i < r.entries.size(); ++i) {
    T* p = r.entries[i].get();
    if (!p) continue;
    r.live.push_back(p);
    if (keep != i) r.entries[keep] = r.entries[i];
    ++keep;
  }
  r.entries.resize(keep);
  return r.live;
}

// The add overloads do not look for duplicates; components guard against them with
// RegisteredFlag::claim.
void RenderWorld::add(Camera& c) { cameras_.entries.emplace_back(&c); }
void RenderWorld::add(Renderer& r) { renderers_.entries.emplace_back(&r); }
void RenderWorld::add(TextMesh& t) { texts_.entries.emplace_back(&t); }
void RenderWorld::add(ParticleSystem& p) { particles_.entries.emplace_back(&p); }

const std::vector<Camera*>& RenderWorld::cameras() {
  // Refilled on every call, since the cached live list does not track whether a camera is active
  // or enabled.
  activeCameras_.clear();
  for (Camera* c : live(cameras_))
    if (c->isActiveAndEnabled()) activeCameras_.push_back(c);
  // Insertion sort: stable, in place, and there are only ever a few cameras.
  for (std::size_t i = 1; i < activeCameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && activeCameras_[j]->depth < activeCameras_[j - 1]->depth; --j)
      std::swap(activeCameras_[j], activeCameras_[j - 1]);
  return activeCameras_;
}

// Searches in registration order, ignoring depth, and leaves the list returned by cameras()
// untouched.
Camera* RenderWorld::mainCamera() {
  for (Camera* c : live(cameras_))
    if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Renderer*>& RenderWorld::renderers() { return live(renderers_); }
const std::vector<TextMesh*>& RenderWorld::texts() { return live(texts_); }
const std::vector<ParticleSystem*>& RenderWorld::particleSystems() { return live(particles_); }

}  // namespace qv
