// The routines of the running scene: started by components, resumed once per
// frame when what they wait for has come, ended with their owner.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace qv {

class RoutineScheduler {
 public:
  // Waits are measured against `time`, the engine's clock.
  explicit RoutineScheduler(const Time& time) noexcept : time_(time) {}
  ~RoutineScheduler() { clear(); }
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. On an inactive object it
  // does not start (a warning, and an empty handle).
  RoutineHandle start(Component& owner, Routine routine);
  void stop(unsigned long long id);
  [[nodiscard]] bool running(unsigned long long id) const;
  void stopOwnedBy(const Component& owner);
  // Resumes the routines whose wait is over; those whose owner is gone,
  // inactive or stopped them end here.
  void resumeDue();
  // Ends every routine without resuming it: the engine is going away.
  void clear() noexcept;

 private:
  struct Entry {
    unsigned long long id = 0;
    Ref<Component> owner;
    Routine::Handle handle;
  };
  void resume(Entry& entry);

  const Time& time_;
  std::vector<Entry> routines_;
  unsigned long long seq_ = 0;
};

}  // namespace qv
