// Plays a parsed scenario script against a ScriptTarget, frame by frame.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/scenario_script.h"
#include "app/script_target.h"

namespace qv {

class ScriptPlayer {
 public:
  ScriptPlayer() = default;
  explicit ScriptPlayer(ScenarioScript script) : script_(std::move(script)) {}

  // Before a frame at real time `now`: the releases left by the previous frame
  // (the second half of tap, key and back), then every command due by `now`, in
  // file order. A command whose time is earlier than its predecessor's is
  // applied right after it. Nothing more is applied once `quit` has been.
  void applyDue(double now, ScriptTarget& target);
  // A frame has run: what was applied before it has had its effect.
  void frameRan() { effectPending_ = false; }

  // Every command applied, no release waiting, and the last ones have had a
  // frame (a dump or quit needs none).
  [[nodiscard]] bool done() const {
    return cursor_ >= script_.commands.size() && releases_.empty() && drags_.empty() && !effectPending_;
  }
  [[nodiscard]] bool quitApplied() const noexcept { return quit_; }
  // "file:line: command" of the command being applied, for messages.
  [[nodiscard]] const std::string& context() const noexcept { return context_; }
  [[nodiscard]] const ScenarioScript& script() const noexcept { return script_; }

 private:
  void apply(const ScriptCommand& c, ScriptTarget& target);
  // The tester's commands (set, watch, host, drag, ...).
  void applyTester(const ScriptCommand& c, ScriptTarget& target);
  // Drags under way: the pointer moves along each, frame by frame, and is
  // released at the end point once its time is over.
  void advanceDrags(double now, ScriptTarget& target);

  // The second half of tap (pointer up where it went down) and of key and back.
  struct Release {
    std::string context;
    std::string key;  // empty: the pointer
    Vec2 at;
  };

  struct Drag {
    std::string context;
    Vec2 from, to;
    double start = 0, seconds = 0;
  };

  ScenarioScript script_;
  std::vector<Drag> drags_;
  double now_ = 0;
  std::size_t cursor_ = 0;
  std::string context_;
  std::vector<Release> releases_;
  bool effectPending_ = false;
  bool quit_ = false;
};

}  // namespace qv
