// Visibility after lateUpdate: which renderers some camera sees, the
// became-invisible callbacks, then the render backend draws the frame.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/engine_system.h"
#include "platform/render_backend.h"

namespace qv {

class Engine;
class Camera;
class Renderer;

// Installed with engine.get<qv::VisibilitySystem>() at engine set-up (install it
// before the frame runs: systems must not be installed from inside a system hook).
class VisibilitySystem : public EngineSystem {
 public:
  explicit VisibilitySystem(Engine& engine);

  // Replaces the backend (default: the headless one that draws nothing).
  void setBackend(std::unique_ptr<RenderBackend> backend);
  [[nodiscard]] RenderBackend& backend() noexcept { return *backend_; }

  // Figures for the state dump and benchmarks: renderers tested and seen at the last pass.
  [[nodiscard]] std::size_t testedLastFrame() const noexcept { return tested_; }
  [[nodiscard]] std::size_t visibleLastFrame() const noexcept { return visible_; }

  [[nodiscard]] int order() const override { return 0; }
  void afterLateUpdate() override;
  // Runs the pass without drawing (tests and tools).
  void updateVisibility();

 private:
  Engine* engine_;
  std::unique_ptr<RenderBackend> backend_;
  std::size_t tested_ = 0;
  std::size_t visible_ = 0;
};

// Installs the input, screen and visibility systems on an engine that has none.
void installPresentationSystems(Engine& engine);

}  // namespace qv
