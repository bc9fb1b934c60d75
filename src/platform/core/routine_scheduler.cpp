// Starting, resuming and ending routines, and the awaitables they wait on.
#include "platform/core/routine_scheduler.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace qv {

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!owner.gameObject().isLive() || !owner.gameObject().activeInHierarchy()) {
    h.destroy();
    logWarning("a routine cannot start on the inactive object '" + owner.gameObject().name() + "'");
    return {};
  }
  Entry e{++seq_, Ref<Component>(&owner), h};
  routines_.push_back(e);
  resume(routines_.back());
  return RoutineHandle(e.id);
}

void RoutineScheduler::resume(Entry& entry) {
  Routine::Handle h = entry.handle;
  unsigned long long id = entry.id;
  h.promise().wait = Routine::Wait::None;
  h.resume();  // may add routines: `entry` is not used after this
  if (h.done()) {
    if (auto err = h.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        logError(std::string("a routine failed: ") + e.what());
      } catch (...) {
        logError("a routine failed");
      }
    }
    for (auto& r : routines_)
      if (r.id == id) {
        r.handle.destroy();
        r.handle = {};
      }
  }
}

void RoutineScheduler::resumeDue() {
  // Routines started during this pass wait for the next frame's.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    Entry& r = routines_[i];
    if (!r.handle) continue;
    Component* owner = r.owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      r.handle.destroy();
      r.handle = {};
      continue;
    }
    auto& p = r.handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::Wait::None:
        ready = true;
        break;
      case Routine::Wait::NextFrame:
        ready = time_.frameCount > p.frameAfter;
        break;
      case Routine::Wait::Seconds:
        ready = time_.time >= p.wakeAt - 1e-9;
        break;
      case Routine::Wait::Until:
        try {
          ready = !p.until || p.until();
        } catch (const std::exception& e) {
          // Fails like a throw inside the routine: that routine ends, the frame goes on.
          logError(std::string("a routine's wait condition failed: ") + e.what());
          r.handle.destroy();
          r.handle = {};
        }
        break;
    }
    if (ready) resume(routines_[i]);
  }
  std::erase_if(routines_, [](const Entry& r) { return !r.handle; });
}

void RoutineScheduler::stop(unsigned long long id) {
  for (auto& r : routines_)
    if (r.id == id && r.handle) {
      // A routine may stop itself while it runs: destroying the frame then
      // would pull the stack from under it, so only drop its owner and let the
      // next pass sweep it.
      r.owner.reset();
    }
}

bool RoutineScheduler::running(unsigned long long id) const {
  for (auto& r : routines_)
    if (r.id == id && r.handle && r.owner) return true;
  return false;
}

void RoutineScheduler::stopOwnedBy(const Component& owner) {
  for (auto& r : routines_)
    if (r.handle && r.owner.get() == &owner) r.owner.reset();
}

void RoutineScheduler::clear() noexcept {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

// ------------------------------------------------------------- awaitables

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = Routine::Wait::NextFrame;
  h.promise().frameAfter = Engine::current().time().frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = Routine::Wait::Seconds;
  h.promise().wakeAt = Engine::current().time().time + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().wait = Routine::Wait::Until;
  h.promise().until = predicate;
}

void RoutineHandle::stop() const {
  if (id_ && Engine::exists()) Engine::current().routines().stop(id_);
}

bool RoutineHandle::running() const { return id_ && Engine::exists() && Engine::current().routines().running(id_); }

}  // namespace qv
