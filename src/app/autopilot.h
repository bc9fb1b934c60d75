// The player that drives by itself (--autopilot): it reads the run as the game
// shows it and acts only through the actions a scenario script has.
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

// The game's autopilot: steers away from the traffic in its path, burns
// nitrous while the road ahead is clear, and after a crash taps "PlayAgain".
[[nodiscard]] std::unique_ptr<Autopilot> makeAutopilot(Engine& engine);

}  // namespace qv
