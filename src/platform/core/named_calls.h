// Calls to components' named operations by name: at once (call, sendMessage) or
// when due on the scaled-time timer behind invoke. The engine owns one and runs
// the due calls at their place in the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ops.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"

namespace qv {

class GameObject;

class NamedCalls {
 public:
  // Due times are read from `time`, the engine's clock.
  explicit NamedCalls(const Time& time) noexcept : time_(time) {}
  NamedCalls(const NamedCalls&) = delete;
  NamedCalls& operator=(const NamedCalls&) = delete;

  // period < 0: once; 0: every frame; > 0: at that period, several times in one
  // frame if it is shorter than the frame.
  void invoke(Component& target, std::string_view op, float delay, float period = -1);
  // An empty name cancels every call aimed at the target.
  void cancelInvoke(const Component& target, std::string_view op = {});
  [[nodiscard]] bool isInvoking(const Component& target, std::string_view op) const;

  // Calls op on every component of the object that has it. A receiver is
  // required only when asked; an inactive object receives nothing.
  bool sendMessage(GameObject& object, std::string_view op, std::optional<float> arg = std::nullopt,
                   bool requireReceiver = false);
  // Calls one component's named operation now.
  bool call(Component& target, std::string_view op, std::optional<float> arg = std::nullopt);

  // Runs the calls that are due, in order of due time, then of scheduling.
  void runDue();
  // Lets go of cancelled and finished calls, and of those whose target is gone
  // (`targetsRemoved`: removals happened since the last sweep).
  void sweep(bool targetsRemoved);

 private:
  struct Scheduled {
    Ref<Component> target;
    const Op* op = nullptr;  // in its class's table, which lives as long as the program
    double due = 0;
    float period = -1;
    std::uint64_t seq = 0;
    std::uint32_t callsThisFrame = 0;
    bool cancelled = false;
  };

  const Time& time_;
  std::vector<Scheduled> scheduled_;
  std::vector<std::size_t> dueHeap_;  // runDue's, kept for its capacity
  std::uint64_t seq_ = 0;
  bool dirty_ = false;
};

}  // namespace qv
