// Callbacks that an outside SDK owes the game, delivered on the main thread in a
// later frame, never inside the call that asked for them.
#pragma once

#include <functional>
#include <vector>

namespace qv {

class DeferredCalls {
 public:
  void post(std::function<void()> fn);
  // As post, and not before `gameSeconds` of scaled game time have passed: a
  // network that takes its time, or a callback staged to come late.
  void postAfter(double gameSeconds, std::function<void()> fn);
  // Runs what was posted before the current frame began; what those calls post
  // waits for the next frame. A failing callback is logged and the rest still run.
  void deliver();
  [[nodiscard]] std::size_t pending() const noexcept { return queue_.size(); }
  void clear() { queue_.clear(); }

 private:
  struct Entry {
    long long frame;
    std::function<void()> fn;
    double dueTime = 0;  // scaled game time
  };
  std::vector<Entry> queue_;
};

}  // namespace qv
