// Delivery of deferred SDK callbacks.
#include "platform/deferred_calls.h"

#include <exception>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace qv {

namespace {
long long currentFrame() { return Engine::exists() ? Engine::current().frame() : 0; }
}  // namespace

void DeferredCalls::post(std::function<void()> fn) { queue_.push_back({currentFrame(), std::move(fn)}); }

void DeferredCalls::deliver() {
  const long long now = currentFrame();
  std::vector<Entry> due;
  std::vector<Entry> later;
  for (auto& e : queue_) (e.frame < now ? due : later).push_back(std::move(e));
  queue_.swap(later);
  for (auto& e : due) {
    try {
      e.fn();
    } catch (const std::exception& ex) {
      logError(std::string("an ad SDK callback failed: ") + ex.what());
    }
    // Calls posted by this callback were appended to queue_ with the current frame.
  }
}

}  // namespace qv
