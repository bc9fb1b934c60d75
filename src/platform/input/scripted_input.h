// A scripted input source for tests and headless runs: actions fed to the
// engine's Input at a given frame or time, just before the input step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/input_sink.h"

namespace qv {

class Engine;

class ScriptedInput : public EngineSystem {
 public:
  using Action = std::function<void(InputSink&)>;
  explicit ScriptedInput(Engine& engine);

  // Runs at the input step of frame `frame` (the engine's frame count; the
  // first tick is frame 1). A frame already past runs at the next input step.
  ScriptedInput& atFrame(long long frame, Action action);
  // Runs at the first input step whose unscaled time has reached `seconds`.
  ScriptedInput& atTime(double seconds, Action action);

  // Shorthands.
  ScriptedInput& tapAt(long long frame, float x, float y);
  ScriptedInput& pressKey(long long downFrame, long long upFrame, std::string name);
  ScriptedInput& tiltAt(long long frame, Vec3 g);

  [[nodiscard]] std::size_t pending() const { return steps_.size(); }

  // Before Input applies the frame's queue.
  [[nodiscard]] int order() const override { return -20; }
  void inputFrame() override;

 private:
  struct Step {
    long long frame = -1;  // < 0: by time
    double time = 0;
    Action action;
    unsigned long long seq = 0;
  };
  Engine* engine_;
  std::vector<Step> steps_;
  unsigned long long seq_ = 0;
};

}  // namespace qv
