// The registry of everything drawable in the running engine: cameras,
// renderers, 3D texts and particle effects, in order of first enabling.
#pragma once

#include <vector>

#include "platform/ref.h"

namespace qv {

class Engine;
class Camera;
class Renderer;
class TextMesh;
class ParticleSystem;

// A service (engine.get<qv::RenderWorld>()); components add themselves when
// first enabled. Entries are weak, so removed components simply drop out.
class RenderWorld {
 public:
  RenderWorld() = default;
  explicit RenderWorld(Engine&) {}

  void add(Camera& c) { cameras_.emplace_back(&c); }
  void add(Renderer& r) { renderers_.emplace_back(&r); }
  void add(TextMesh& t) { texts_.emplace_back(&t); }
  void add(ParticleSystem& p) { particles_.emplace_back(&p); }

  // Active, enabled cameras by depth (ties in order of enabling).
  [[nodiscard]] std::vector<Camera*> cameras();
  // The first active, enabled camera tagged "MainCamera".
  [[nodiscard]] Camera* mainCamera();
  // Live entries (enabled or not) in order of first enabling.
  [[nodiscard]] std::vector<Renderer*> renderers();
  [[nodiscard]] std::vector<TextMesh*> texts();
  [[nodiscard]] std::vector<ParticleSystem*> particleSystems();

 private:
  template <class T>
  static std::vector<T*> live(std::vector<Ref<T>>& list);
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Renderer>> renderers_;
  std::vector<Ref<TextMesh>> texts_;
  std::vector<Ref<ParticleSystem>> particles_;
};

}  // namespace qv
