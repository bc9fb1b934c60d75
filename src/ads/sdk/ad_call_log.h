// Every call the game makes into an ad network SDK, in order, for the state dump
// and for tests; the test-mode SDKs write it.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct AdSdkCall {
  std::string network;  // "vantor", "adcolony", "facebook"
  std::string call;     // the SDK operation, e.g. "load"
  std::vector<std::string> args;
  long long frame = 0;
  bool operator==(const AdSdkCall& o) const { return network == o.network && call == o.call && args == o.args; }
};

// A session of hours makes tens of thousands of calls: only the latest are kept
// (between kKept and twice that), so memory stays flat.
class AdCallLog {
 public:
  static constexpr std::size_t kKept = 4096;

  void add(std::string network, std::string call, std::vector<std::string> args = {});
  [[nodiscard]] const std::vector<AdSdkCall>& calls() const noexcept { return calls_; }
  // The calls of one network, as "call arg1 arg2" lines (compact test assertions).
  [[nodiscard]] std::vector<std::string> lines(std::string_view network) const;
  void clear() {
    calls_.clear();
    dropped_ = 0;
  }
  // How many of the oldest calls were let go.
  [[nodiscard]] std::size_t dropped() const noexcept { return dropped_; }

 private:
  std::vector<AdSdkCall> calls_;
  std::size_t dropped_ = 0;
};

// The test-mode SDKs' check of a scripted outcome: throws std::invalid_argument
// naming the outcomes that format knows when result is not one of them.
void requireScriptedResult(std::string_view network, std::string_view format, std::string_view result,
                           const std::vector<std::string>& known);

// One scripted attempt of a test-mode network: its outcome, and how late its
// callbacks come.
struct QueuedOutcome {
  std::string result;
  std::optional<double> after;  // game seconds; none: at the network's own pace
};

// The scenario runner's `ads NETWORK FORMAT load=... show=... after=...`:
// outcomes per format and phase ("load" or "show"), each taken by one attempt,
// before the network's standing result applies again.
class OutcomeQueues {
 public:
  // Checks every word against `known` first, so a bad word queues nothing;
  // throws std::invalid_argument naming the known words.
  void add(std::string_view network, std::string_view format, std::string_view phase,
           const std::vector<std::string>& results, std::optional<double> after, const std::vector<std::string>& known);
  [[nodiscard]] std::optional<QueuedOutcome> take(std::string_view format, std::string_view phase);
  [[nodiscard]] std::size_t pending(std::string_view format, std::string_view phase) const;

 private:
  std::map<std::string, std::deque<QueuedOutcome>, std::less<>> queues_;
};

// Delivers a callback as a queued outcome asks: after its delay, else in the
// next frame.
class DeferredCalls;
void deliverOutcome(DeferredCalls& calls, const std::optional<QueuedOutcome>& outcome, std::function<void()> fn);

}  // namespace qv
