// The hook for the player that drives by itself (--autopilot).
#pragma once

#include <memory>

namespace qv {

class Engine;
class ScriptTarget;

class Autopilot {
 public:
  virtual ~Autopilot() = default;
  // Before every frame, with the same actions a scenario script has.
  virtual void beforeFrame(Engine& engine, ScriptTarget& input) = 0;
};

// The game's autopilot for this engine; empty while none is built in.
[[nodiscard]] std::unique_ptr<Autopilot> makeAutopilot(Engine& engine);

}  // namespace qv
