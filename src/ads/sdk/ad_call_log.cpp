// The ad SDK call record.
#include "ads/sdk/ad_call_log.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/time/deferred_calls.h"

namespace qv {

// Trims in bulk, not on each call, because erasing from the front of a vector moves everything
// behind it. With kKept at 4096, the call that finds 8192 entries drops the oldest 4096 and leaves
// 4097 after its own is added.
void AdCallLog::add(std::string network, std::string call, std::vector<std::string> args) {
  if (calls_.size() >= 2 * kKept) {
    const auto drop = calls_.size() - kKept;
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
  // Calls recorded while no engine exists get frame 0.
  calls_.push_back(
      {std::move(network), std::move(call), std::move(args), Engine::exists() ? Engine::current().frame() : 0});
}

std::vector<std::string> AdCallLog::lines(std::string_view network) const {
  std::vector<std::string> out;
  for (const auto& c : calls_) {
    if (c.network != network) continue;
    std::string l = c.call;
    for (const auto& a : c.args) l += " " + a;
    out.push_back(std::move(l));
  }
  return out;
}

void requireScriptedResult(std::string_view network, std::string_view format, std::string_view result,
                           const std::vector<std::string>& known) {
  if (std::find(known.begin(), known.end(), result) != known.end()) return;
  std::string list;
  for (const auto& w : known) list += (list.empty() ? "" : ", ") + w;
  throw std::invalid_argument(std::string(network) + " " + std::string(format) + ": unknown result '" +
                              std::string(result) + "' (one of: " + list + ")");
}

namespace {
// The separator keeps pairs apart: without it, "ab" with "c" and "a" with "bc" would share one
// queue.
std::string queueKey(std::string_view format, std::string_view phase) {
  return std::string(format) + "/" + std::string(phase);
}
}  // namespace

void OutcomeQueues::add(std::string_view network, std::string_view format, std::string_view phase,
                        const std::vector<std::string>& results, std::optional<double> after,
                        const std::vector<std::string>& known) {
  const std::string what = std::string(format) + " " + std::string(phase);
  // All words are checked before the queue is touched, so a throw leaves no partial script behind.
  for (const auto& r : results) requireScriptedResult(network, what, r, known);
  auto& q = queues_[queueKey(format, phase)];
  for (const auto& r : results) q.push_back({r, after});
}

// Takes outcomes in the order they were added. An empty result means either never scripted or used
// up; callers cannot tell which.
std::optional<QueuedOutcome> OutcomeQueues::take(std::string_view format, std::string_view phase) {
  auto it = queues_.find(queueKey(format, phase));
  if (it == queues_.end() || it->second.empty()) return std::nullopt;
  // Moved out before pop_front, which destroys the element.
  QueuedOutcome o = std::move(it->second.front());
  it->second.pop_front();
  return o;
}

std::size_t OutcomeQueues::pending(std::string_view format, std::string_view phase) const {
  // find rather than operator[], which would insert a queue and cannot be used in a const method.
  auto it = queues_.find(queueKey(format, phase));
  return it == queues_.end() ? 0 : it->second.size();
}

void deliverOutcome(DeferredCalls& calls, const std::optional<QueuedOutcome>& outcome, std::function<void()> fn) {
  // Tests whether a delay is present, not its value: a delay of 0.0 still goes through postAfter,
  // while a missing outcome or delay uses post.
  if (outcome && outcome->after)
    calls.postAfter(*outcome->after, std::move(fn));
  else
    calls.post(std::move(fn));
}

}  // namespace qv
