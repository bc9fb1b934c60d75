// Visibility after lateUpdate: which renderers some camera sees, the
// became-invisible callbacks, then the render backend draws the frame.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/render/render_backend.h"

namespace qv {

class Engine;
class Camera;
class Renderer;
class Component;

// Installed with engine.get<qv::VisibilitySystem>() at engine set-up (install it
// before the frame runs: systems must not be installed from inside a system hook).
class VisibilitySystem : public EngineSystem {
 public:
  explicit VisibilitySystem(Engine& engine);
  ~VisibilitySystem() override;

  // Replaces the backend (default: the headless one that draws nothing).
  void setBackend(std::unique_ptr<RenderBackend> backend);
  [[nodiscard]] RenderBackend& backend() noexcept { return *backend_; }

  // Figures for the state dump and benchmarks: renderers tested and seen at the last pass.
  [[nodiscard]] std::size_t testedLastFrame() const noexcept { return tested_; }
  [[nodiscard]] std::size_t visibleLastFrame() const noexcept { return visible_; }

  // Tests only the renderers whose objects have a component that listens for
  // leaving the view; the others read as not visible. For a run that draws
  // nothing (headless), where those callbacks are all that visibility changes.
  void setListenersOnly(bool on) noexcept { listenersOnly_ = on; }

  [[nodiscard]] int order() const override { return 0; }
  void afterLateUpdate() override;
  // Runs the pass without drawing (tests and tools).
  void updateVisibility();

 private:
  struct Frustum;
  Engine* engine_;
  std::unique_ptr<RenderBackend> backend_;
  std::size_t tested_ = 0;
  std::size_t visible_ = 0;
  bool listenersOnly_ = false;
  // Kept between passes for their capacity.
  std::vector<Frustum> frusta_;
  std::vector<Ref<Renderer>> hidden_;
  std::vector<Ref<Component>> targets_;
};

// Installs the input, screen and visibility systems on an engine that has none.
void installPresentationSystems(Engine& engine);

}  // namespace qv
