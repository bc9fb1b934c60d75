// The registry of everything drawable in the running engine: cameras,
// renderers, 3D texts and particle effects, in order of first enabling.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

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

  // The lists below are the world's own, valid until the next call that asks
  // for the same kind: the visibility pass asks every frame, and a fresh list
  // each time would cost an allocation a frame.
  // Active, enabled cameras by depth (ties in order of enabling).
  [[nodiscard]] const std::vector<Camera*>& cameras();
  // The first active, enabled camera tagged "MainCamera".
  [[nodiscard]] Camera* mainCamera();
  // Live entries (enabled or not) in order of first enabling.
  [[nodiscard]] const std::vector<Renderer*>& renderers();
  [[nodiscard]] const std::vector<TextMesh*>& texts();
  [[nodiscard]] const std::vector<ParticleSystem*>& particleSystems();

 private:
  template <class T>
  struct Registry {
    std::vector<Ref<T>> entries;
    std::vector<T*> live;
    std::uint64_t endingsSeen = ~std::uint64_t{0};  // HandleTable::endings() when `live` was made
  };
  // Drops the removed entries and lists the rest.
  template <class T>
  static const std::vector<T*>& live(Registry<T>& r);
  Registry<Camera> cameras_;
  std::vector<Camera*> activeCameras_;
  Registry<Renderer> renderers_;
  Registry<TextMesh> texts_;
  Registry<ParticleSystem> particles_;
};

}  // namespace qv
