// Delivery of deferred SDK callbacks.
#include "platform/time/deferred_calls.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qv {

namespace {
long long currentFrame() { return Engine::exists() ? Engine::current().frame() : 0; }
double gameTime() { return Engine::exists() ? Engine::current().time().time : 0; }
}  // namespace

void DeferredCalls::post(std::function<void()> fn) { queue_.push_back({currentFrame(), std::move(fn)}); }

void DeferredCalls::postAfter(double gameSeconds, std::function<void()> fn) {
  queue_.push_back({currentFrame(), std::move(fn), gameTime() + gameSeconds});
}

void DeferredCalls::deliver() {
  if (queue_.empty()) return;
  const long long now = currentFrame();
  // Float seconds summed frame by frame fall a hair short of a whole number.
  const double time = gameTime() + 1e-6;
  std::vector<Entry> due;
  std::vector<Entry> later;
  for (auto& e : queue_) (e.frame < now && e.dueTime <= time ? due : later).push_back(std::move(e));
  queue_.swap(later);
  for (auto& e : due) {
    try {
      e.fn();
    } catch (const std::exception& ex) {
      logError(std::string("an SDK callback failed: ") + ex.what());
    }
    // Calls posted by this callback were appended to queue_ with the current frame.
  }
}

}  // namespace qv
