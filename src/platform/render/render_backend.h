// The drawing hook: called once a frame after the visibility pass. Headless
// draws nothing; the desktop installs its OpenGL renderer here.
#pragma once

namespace qv {

class Engine;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void render(Engine& /*engine*/) {}
};

}  // namespace qv
