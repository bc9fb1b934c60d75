// Hooks through which subsystems (physics, input, tweens, rendering, GUI) take
// their place in the frame.
#pragma once

namespace qv {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Systems of one phase run in ascending order.
  [[nodiscard]] virtual int order() const { return 0; }
  virtual void physicsStep(float /*fixedDelta*/) {}  // frame step 3, after fixedUpdate
  virtual void inputFrame() {}                       // step 4
  virtual void animate(float /*scaledDelta*/) {}     // step 6, after scheduled calls and routines
  virtual void afterLateUpdate() {}                  // step 8: visibility, rendering
  virtual void guiPass() {}                          // step 9
  virtual void endFrame() {}                         // step 10, after removals
  virtual void sceneUnloading() {}                   // before a scene's objects are removed
};

}  // namespace qv
