// The registry of everything drawable in the running engine: cameras,
// renderers, 3D texts and particle effects, in order of first enabling.
#pragma once

#include <utility>
#include <vector>

#include "platform/ref.h"

namespace qv {

class Engine;
class Camera;
class Renderer;
class TextMesh;
class ParticleSystem;

// Set once a component has entered the registry; a copy (instantiate) starts
// unregistered, so the default copy constructors stay correct.
class RegisteredFlag {
 public:
  RegisteredFlag() = default;
  RegisteredFlag(const RegisteredFlag&) {}
  RegisteredFlag& operator=(const RegisteredFlag&) { return *this; }
  // True the first time only.
  bool claim() noexcept { return !std::exchange(set_, true); }

 private:
  bool set_ = false;
};

// A service (engine.get<qv::RenderWorld>()); components add themselves when
// first enabled. Entries are weak, so removed components simply drop out.
class RenderWorld {
 public:
  RenderWorld() = default;
  explicit RenderWorld(Engine&) {}

  void add(Camera& c);
  void add(Renderer& r);
  void add(TextMesh& t);
  void add(ParticleSystem& p);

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
