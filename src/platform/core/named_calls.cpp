// The named-operation timer and messages.
#include "platform/core/named_calls.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace qv {

void NamedCalls::invoke(Component& target, std::string_view name, float delay, float period) {
  const Op* op = target.ops().find(name);
  if (!op) {
    logError("invoke: '" + std::string(name) + "' is not an operation of the component on '" +
             target.gameObject().name() + "'");
    return;
  }
  Scheduled s;
  s.target = Ref<Component>(&target);
  s.op = op;
  s.due = time_.time + std::max(0.0f, delay);
  s.period = period;
  s.seq = ++seq_;
  scheduled_.push_back(std::move(s));
}

void NamedCalls::cancelInvoke(const Component& target, std::string_view name) {
  for (auto& s : scheduled_)
    if (s.target.get() == &target && (name.empty() || s.op->name == name)) s.cancelled = true;
  dirty_ = true;
}

bool NamedCalls::isInvoking(const Component& target, std::string_view name) const {
  for (auto& s : scheduled_)
    if (!s.cancelled && s.target.get() == &target && (name.empty() || s.op->name == name)) return true;
  return false;
}

void NamedCalls::runDue() {
  if (scheduled_.empty()) return;
  const double now = time_.time + 1e-9;
  // Due calls run in order of due time, then of scheduling. A repeating call goes
  // back into the heap while it is still due, so a period shorter than the frame
  // gives several calls in one frame, as many as the period says.
  constexpr std::uint32_t kMaxCallsPerFrame = 1000;  // beyond that, missed calls are dropped
  auto later = [this](std::size_t a, std::size_t b) {
    const Scheduled &x = scheduled_[a], &y = scheduled_[b];
    return x.due != y.due ? x.due > y.due : x.seq > y.seq;
  };
  dueHeap_.clear();
  for (std::size_t i = 0; i < scheduled_.size(); ++i)
    if (!scheduled_[i].cancelled && scheduled_[i].due <= now) {
      scheduled_[i].callsThisFrame = 0;
      dueHeap_.push_back(i);
    }
  if (dueHeap_.empty()) return;
  std::make_heap(dueHeap_.begin(), dueHeap_.end(), later);
  while (!dueHeap_.empty()) {
    std::pop_heap(dueHeap_.begin(), dueHeap_.end(), later);
    const std::size_t i = dueHeap_.back();
    dueHeap_.pop_back();
    // Indices stay valid: entries are only appended while this runs (the vector may move).
    Scheduled& s = scheduled_[i];
    if (s.cancelled) continue;
    Component* c = s.target.get();
    if (!c) {
      s.cancelled = true;
      continue;
    }
    const Op* op = s.op;  // lives in its class's table, unlike `s`
    bool again = false;
    if (s.period > 0) {
      s.due += s.period;
      again = s.due <= now && ++s.callsThisFrame < kMaxCallsPerFrame;
      if (!again && s.due <= now) s.due = time_.time + s.period;
    } else if (s.period == 0) {
      s.due = time_.time + 1e-6;  // every frame
    } else {
      s.cancelled = true;
    }
    guarded(*c, op->name.c_str(), [&] { op->fn(*c, 0.0f); });
    if (again && !scheduled_[i].cancelled) {
      dueHeap_.push_back(i);
      std::push_heap(dueHeap_.begin(), dueHeap_.end(), later);
    }
  }
  dirty_ = true;
}

void NamedCalls::sweep(bool targetsRemoved) {
  if (!dirty_ && !targetsRemoved) return;
  dirty_ = false;
  std::erase_if(scheduled_, [](const Scheduled& s) { return s.cancelled || !s.target; });
}

bool NamedCalls::call(Component& target, std::string_view name, std::optional<float> arg) {
  const Op* op = target.ops().find(name);
  if (!op) {
    logError("'" + std::string(name) + "' is not an operation of the component on '" + target.gameObject().name() +
             "'");
    return false;
  }
  guarded(target, op->name.c_str(), [&] { op->fn(target, arg.value_or(0.0f)); });
  return true;
}

bool NamedCalls::sendMessage(GameObject& object, std::string_view name, std::optional<float> arg,
                             bool requireReceiver) {
  bool received = false;
  if (object.isLive() && object.activeInHierarchy()) {
    // By index: a receiver may add components to the object.
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      if (c.removing_) continue;
      // Components without the operation are simply not receivers.
      if (const Op* op = c.ops().find(name)) {
        received = true;
        guarded(c, op->name.c_str(), [&] { op->fn(c, arg.value_or(0.0f)); });
      }
    }
  }
  if (!received && requireReceiver)
    logError("sendMessage '" + std::string(name) + "' to '" + object.name() + "' has no receiver");
  return received;
}

}  // namespace qv
