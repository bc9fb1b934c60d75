// The visibility pass: frustum tests of renderer bounds against every active
// camera, became-invisible callbacks on the change, then drawing.
#include "platform/render/visibility_system.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

namespace qv {

namespace {

struct Plane {
  Vec3 n;
  float d = 0;
};

}  // namespace

// The six planes of a camera's view volume, facing inwards, from its
// view-projection matrix (a point is inside when n . p + d >= 0 for all).
struct VisibilitySystem::Frustum {
  std::array<Plane, 6> planes;
  std::uint32_t mask = 0;

  explicit Frustum(const Camera& cam) : mask(cam.cullingMask) {
    const Mat4 m = cam.viewProjectionMatrix();
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vec4 a, Vec4 b, float s) {
      return Plane{{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z}, a.w + s * b.w};
    };
    planes = {make(r3, r0, 1), make(r3, r0, -1), make(r3, r1, 1), make(r3, r1, -1), make(r3, r2, 1), make(r3, r2, -1)};
  }

  [[nodiscard]] bool holds(const Bounds& b) const {
    for (const Plane& p : planes) {
      const float reach = std::abs(p.n.x) * b.extents.x + std::abs(p.n.y) * b.extents.y + std::abs(p.n.z) * b.extents.z;
      if (dot(p.n, b.center) + p.d + reach < 0) return false;
    }
    return true;
  }
};

namespace {

bool seesLayer(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

}  // namespace

VisibilitySystem::VisibilitySystem(Engine& engine) : engine_(&engine), backend_(std::make_unique<RenderBackend>()) {
  // As many as a road ever loses from view in one frame, so the pass never grows them in play.
  hidden_.reserve(64);
  targets_.reserve(16);
}

VisibilitySystem::~VisibilitySystem() = default;

void VisibilitySystem::setBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<RenderBackend>();
}

void VisibilitySystem::afterLateUpdate() {
  updateVisibility();
  backend_->render(*engine_);
}

void VisibilitySystem::updateVisibility() {
  RenderWorld& world = engine_->get<RenderWorld>();
  frusta_.clear();
  for (Camera* c : world.cameras()) frusta_.emplace_back(*c);

  hidden_.clear();
  tested_ = visible_ = 0;
  for (Renderer* r : world.renderers()) {
    bool now = false;
    // The cheapest test first: headless, most renderers have no listener.
    if ((!listenersOnly_ || (r->gameObject().componentCallbacks() & kCbInvisible)) && r->isActiveAndEnabled() &&
        !r->mesh().empty()) {
      ++tested_;
      const int layer = r->layer();
      const Bounds b = r->bounds();
      for (const Frustum& f : frusta_)
        if (seesLayer(f.mask, layer) && f.holds(b)) {
          now = true;
          break;
        }
    }
    if (now) ++visible_;
    if (r->visible_ && !now) hidden_.emplace_back(r);
    r->visible_ = now;
  }

  // Callbacks after the pass, so whatever they create or remove cannot disturb it.
  for (const Ref<Renderer>& ref : hidden_) {
    Renderer* r = ref.get();
    if (!r) continue;
    targets_.clear();
    for (const auto& c : r->gameObject().components()) targets_.emplace_back(c.get());
    for (const Ref<Component>& t : targets_) {
      Component* c = t.get();
      if (!c || !c->isActiveAndEnabled() || !(c->callbackMask() & kCbInvisible)) continue;
      try {
        c->onBecameInvisible();
      } catch (const std::exception& e) {
        logError(std::string(c->typeName()) + " on \"" + c->gameObject().name() +
                 "\": onBecameInvisible failed: " + e.what());
      }
    }
  }
}

void installPresentationSystems(Engine& engine) {
  engine.get<Input>();
  engine.get<Screen>();
  engine.get<RenderWorld>();
  engine.get<VisibilitySystem>();
}

}  // namespace qv
