// Scripted input: timed actions fed to the engine's Input.
#include "platform/input/scripted_input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace qv {

// Steps wait in steps_ until inputFrame finds their frame or time reached, then run against the
// engine's Input. The shorthands all go through atFrame. Input only queues what they send, so this
// system has to run before Input in the same step, which its lower order() gives.
ScriptedInput::ScriptedInput(Engine& engine) : engine_(&engine) { engine.get<Input>(); }

ScriptedInput& ScriptedInput::atFrame(long long frame, Action action) {
  // Clamped to 0 because inputFrame takes a negative frame to mean a step by time.
  steps_.push_back({frame < 0 ? 0 : frame, 0, std::move(action), seq_++});
  return *this;
}

ScriptedInput& ScriptedInput::atTime(double seconds, Action action) {
  steps_.push_back({-1, seconds, std::move(action), seq_++});
  return *this;
}

ScriptedInput& ScriptedInput::tapAt(long long frame, float x, float y) {
  return atFrame(frame, [x, y](InputSink& in) {
    in.pointerDown(x, y);
    in.pointerUp(x, y);
  });
}

ScriptedInput& ScriptedInput::pressKey(long long downFrame, long long upFrame, std::string name) {
  atFrame(downFrame, [name](InputSink& in) { in.keyDown(name); });
  return atFrame(upFrame, [name](InputSink& in) { in.keyUp(name); });
}

ScriptedInput& ScriptedInput::tiltAt(long long frame, Vec3 g) {
  return atFrame(frame, [g](InputSink& in) { in.setAcceleration(g); });
}

void ScriptedInput::inputFrame() {
  if (steps_.empty()) return;
  const long long frame = engine_->frame();
  const double now = engine_->time().unscaledTime;
  std::vector<Step> due;
  std::vector<Step> later;
  for (Step& s : steps_) {
    bool ready = s.frame >= 0 ? s.frame <= frame : s.time <= now + 1e-9;
    (ready ? due : later).push_back(std::move(s));
  }
  // Stored before any action runs, so an action may add steps; those wait for the next call.
  steps_.swap(later);
  // Order of adding decides, not the frame: an overdue step for frame 3 added after one for frame
  // 5 runs second.
  std::stable_sort(due.begin(), due.end(), [](const Step& a, const Step& b) { return a.seq < b.seq; });
  Input& input = engine_->get<Input>();
  for (Step& s : due) s.action(input);
}

}  // namespace qv
